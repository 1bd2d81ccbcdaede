/*
 * Hands an object under construction to its reader, and supplies empty defaults for the hooks that
 * derived classes override.
 */
#include "core/serialization/serializable.hpp"

#include "core/gc_handle.hpp"
#include "core/serialization/object_reader.hpp"

namespace corvane {

serializable::serializable(object_reader& reader) {
  const gc_handle self(this);
  reader.set_current_object(self);
}

void serializable::serialize(object_writer&) {}

void serializable::on_deserialized(object_reader&) {}

}  // namespace corvane
