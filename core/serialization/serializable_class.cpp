#include "core/serialization/serializable_class.hpp"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "core/auto_init.hpp"
#include "core/garbage_collector.hpp"
#include "core/serialization/object_reader.hpp"
#include "core/serialization/process_services.hpp"
#include "core/type_name.hpp"
#include "util/exception.hpp"
#include "util/log_format.hpp"

namespace corvane {

namespace {

// The most recently constructed record; constant-initialised, so records in
// any translation unit may be constructed before this file's statics.
constinit serializable_class* registrations = nullptr;

struct registry_t {
  std::map<std::type_index, std::string> ids;
  std::map<std::string, serializable_factory> factories;
};

// Built by the service; read-only while it runs.
registry_t* registry = nullptr;

}  // namespace

serializable_class::serializable_class(const char* class_id, const std::type_info& type,
                                       serializable_factory factory)
    : class_id(class_id), type(&type), factory(factory), next(registrations) {
  registrations = this;
}

std::string non_serializable_message(const std::type_info& type) {
  const std::optional<std::string> name = demangled_type_name(type);
  if (!name) throw std::runtime_error("Type name demangling failed");
  return "Attempt to serialize non-serializable object, class '" + *name + "'";
}

qstring get_class_id(const serializable* object) {
  const std::type_info& type = typeid(*object);
  if (registry) {
    const auto found = registry->ids.find(std::type_index(type));
    if (found != registry->ids.end()) return qstring(found->second);
  }
  // The location names the function in full; the compiler's own text would
  // drop the namespace from the parameter type.
  boost::throw_exception(serialization_error(non_serializable_message(type)),
                         boost::source_location(__FILE__, __LINE__,
                                                "corvane::qstring corvane::get_class_id(const corvane::serializable*)"));
}

namespace {

// Out of line: the formatting stays off the stack of nested reads.
[[gnu::noinline, noreturn]] void fail_invalid_class_id(object_reader& reader, const qstring& class_id) {
  error_log("Invalid class id: '%s'", class_id);
  reader.fail("invalid class id");
}

}  // namespace

void create_object(gc_handle& out, object_reader& reader, const qstring& class_id) {
  if (registry) {
    const auto found = registry->factories.find(class_id.str());
    if (found != registry->factories.end()) {
      found->second(out, reader);
      return;
    }
  }
  fail_invalid_class_id(reader, class_id);
}

namespace serializer_service {

void initialize() {
  if (registry) return;
  auto built = std::make_unique<registry_t>();
  // From the newest record to the oldest, overwriting: for a duplicate type
  // or class id the record constructed first wins.
  for (const serializable_class* record = registrations; record; record = record->next) {
    built->ids[std::type_index(*record->type)] = record->class_id;
    built->factories[record->class_id] = record->factory;
  }
  registry = built.release();
}

void shutdown() noexcept {
  delete registry;
  registry = nullptr;
}

}  // namespace serializer_service

namespace {

// A process-wide service whose start and stop are two plain functions.
class function_service : public auto_init {
 public:
  function_service(const char* name, int priority, void (*start)(), void (*stop)() noexcept)
      : auto_init(name, priority), start(start), stop(stop) {}

  void initialize() override { start(); }
  void shutdown() override { stop(); }

 private:
  void (*start)();
  void (*stop)() noexcept;
};

// The managed-object services the runner starts. They live in this file, beside
// the registry, because a static library's object file that nothing references
// is left out of the program: every program that can serialise links this
// file, so both services are registered with it.
function_service garbage_collector_registration(garbage_collector_service::name, garbage_collector_service::priority,
                                                garbage_collector_service::initialize,
                                                garbage_collector_service::shutdown);
function_service serializer_registration(serializer_service::name, serializer_service::priority,
                                         serializer_service::initialize, serializer_service::shutdown);

}  // namespace

void keep_serialization_services() noexcept {}

}  // namespace corvane
