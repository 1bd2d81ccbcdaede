// The registry of serializable classes: each class registers once, from a
// static record, its class id (its name inside streams), its type and a
// factory. The "serializer" service builds the look-up tables from the
// records when it starts.
#pragma once

#include <typeinfo>

#include "core/garbage_collector.hpp"
#include "core/gc_handle.hpp"
#include "core/serialization/serializable.hpp"
#include "names/qstring.hpp"

namespace corvane {

// Creates an object through its class's reading constructor into `out`.
using serializable_factory = void (*)(gc_handle& out, object_reader& reader);

// One class's registration. Define it as a static object that lives until
// exit; constructing it puts it at the head of the process-wide list.
class serializable_class {
 public:
  serializable_class(const char* class_id, const std::type_info& type, serializable_factory factory);
  serializable_class(const serializable_class&) = delete;
  serializable_class& operator=(const serializable_class&) = delete;

  const char* const class_id;
  const std::type_info* const type;
  const serializable_factory factory;
  // The record constructed before this one; null for the first.
  serializable_class* const next;
};

// The factory of a class with a reading constructor T(object_reader&).
template <typename T>
void construct_from_stream(gc_handle& out, object_reader& reader) {
  out = make_managed<T>(reader);
}

// static serializable_registration<my_class> my_class_registration("my_class");
template <typename T>
class serializable_registration : public serializable_class {
 public:
  explicit serializable_registration(const char* class_id)
      : serializable_class(class_id, typeid(T), &construct_from_stream<T>) {}
};

// The class id of the object's dynamic type (exactly that type; a registered
// base does not count). Throws serialization_error for an unregistered type.
qstring get_class_id(const serializable* object);

// Runs the factory registered for `class_id`; an unknown id is logged and
// fails through the reader's decoder with "invalid class id".
void create_object(gc_handle& out, object_reader& reader, const qstring& class_id);

// The serialization_error text for an object of an unregistered type.
std::string non_serializable_message(const std::type_info& type);

// The "serializer" service, priority 2: started after the garbage collector
// and stopped before it. While it is stopped the registry is empty, so
// writing or reading any object fails as for an unregistered class.
namespace serializer_service {

inline constexpr const char* name = "serializer";
inline constexpr int priority = 2;

// Builds the registry from the records.
void initialize();
// Frees the registry. Never throws.
void shutdown() noexcept;

}  // namespace serializer_service

}  // namespace corvane
