// A managed object that the object writer and reader can store in a stream.
#pragma once

#include "core/managed_object.hpp"

namespace corvane {

class object_reader;
class object_writer;

class serializable : public managed_object {
 public:
  serializable() = default;
  // The reading constructor: hands the new object to the reader before any
  // derived field is read, so that references to the object from inside its
  // own fields already resolve to it.
  explicit serializable(object_reader& reader);

  // Writes the class's own fields, between the object's begin and end markers.
  virtual void serialize(object_writer& writer);
  // Runs once per object after the whole stream has been read.
  virtual void on_deserialized(object_reader& reader);
};

}  // namespace corvane
