#include "game/script/class_registration.hpp"

#include <stdexcept>

#include "core/type_name.hpp"
#include "game/script/script_savegame_classes.hpp"
#include "util/registration_list.hpp"

namespace corvane::vantrel {

namespace {

// The newest record; constant-initialised, so records in any translation
// unit may be constructed before this file's statics.
constinit class_registration* newest_registration = nullptr;

// Walks from the newest record to the oldest, overwriting, so that the
// record registered first wins.
template <typename Map, typename Key, typename Value>
Map build_map(Key key, Value value) {
  // The script's own classes are registered wherever a stream is read or
  // written, even in a program that never names them.
  keep_script_savegame_classes();
  Map map;
  for (const class_registration* record : list_registrations(newest_registration))
    map[key(*record)] = value(*record);
  return map;
}

}  // namespace

class_registration::class_registration(const char* class_name, const std::type_info& type,
                                       savegame_factory factory)
    : class_name(class_name), type(&type), factory(factory), next(newest_registration) {
  newest_registration = this;
}

const std::map<std::type_index, std::string>& class_names_by_type() {
  static const auto map = build_map<std::map<std::type_index, std::string>>(
      [](const class_registration& r) { return std::type_index(*r.type); },
      [](const class_registration& r) { return std::string(r.class_name); });
  return map;
}

const std::map<std::string, savegame_factory>& class_factories() {
  static const auto map = build_map<std::map<std::string, savegame_factory>>(
      [](const class_registration& r) { return std::string(r.class_name); },
      [](const class_registration& r) { return r.factory; });
  return map;
}

const std::string& registered_class_name(const std::type_info& type) {
  const auto& names = class_names_by_type();
  const auto found = names.find(std::type_index(type));
  if (found == names.end())
    throw std::runtime_error(std::string("Attempt to serialize non-serializable object, class '") +
                             raw_type_name(type) + "'");
  return found->second;
}

}  // namespace corvane::vantrel
