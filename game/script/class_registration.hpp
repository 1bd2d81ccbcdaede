// The savegame class registry: the names under which object classes are
// written into the game-state stream, and the factories that build them back
// from it. Each savegame class registers once, from a static record in its
// own source file, before main runs.
#pragma once

#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "game/script/object.hpp"

namespace corvane::vantrel {

class deserializer;

// Makes a new object of its class in out, registers it with the reader as
// the object being read, reads its fields, and returns out.
using savegame_factory = object_ptr& (*)(object_ptr& out, deserializer& reader);

// One per savegame class; static, never copied, never destroyed before exit.
class class_registration {
 public:
  // Links the record in as the newest. Runs during static initialisation
  // only: a record made after a map below was built would be missed.
  class_registration(const char* class_name, const std::type_info& type, savegame_factory factory);
  class_registration(const class_registration&) = delete;
  class_registration& operator=(const class_registration&) = delete;

  const char* const class_name;  // the name written into streams
  // The key for writing. A type_index, not the type's name: with g++ classes
  // of one name in different anonymous namespaces share a name.
  const std::type_info* const type;
  const savegame_factory factory;
  class_registration* const next;  // the record registered before this one
};

// The savegame factory of a class T with a default constructor and the
// virtual deserialize: the object exists whole before its first field is
// read, so a failure part way leaves an object the reader can release, and
// references from inside its own fields already resolve to it.
template <typename T>
object_ptr& read_new_object(object_ptr& out, deserializer& reader);

// Registers T under class_name:
//   const savegame_class<list_object> list_registration("list_object");
template <typename T>
class savegame_class : public class_registration {
 public:
  explicit savegame_class(const char* class_name)
      : class_registration(class_name, typeid(T), &read_new_object<T>) {}
};

// Both maps are built from every record on first use; a key registered
// twice maps to the record registered first.
const std::map<std::type_index, std::string>& class_names_by_type();
const std::map<std::string, savegame_factory>& class_factories();

// The name type is registered under; std::runtime_error "Attempt to
// serialize non-serializable object, class '<raw type name>'" when none is.
const std::string& registered_class_name(const std::type_info& type);

}  // namespace corvane::vantrel

#include "game/script/deserializer.hpp"

namespace corvane::vantrel {

template <typename T>
object_ptr& read_new_object(object_ptr& out, deserializer& reader) {
  out = object_ptr(new T());
  reader.set_current_object(out);
  out->deserialize(reader);
  return out;
}

}  // namespace corvane::vantrel
