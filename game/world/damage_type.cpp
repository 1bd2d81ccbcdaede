/*
 * Turns a damage name into the number of its enumerator through a fixed table, matching the name
 * exactly.
 */
#include "game/world/damage_type.hpp"

#include <map>

#include "util/log_format.hpp"

namespace corvane::vantrel {

int damage_type_from_name(const std::string& name) {
  // Built on the first call and kept for later ones.
  static const std::map<std::string, damage_type> types{
      {"cold", damage_type::cold},         {"electrical", damage_type::electrical},
      {"light", damage_type::light},       {"physical", damage_type::physical},
      {"drowning", damage_type::drowning}, {"acid", damage_type::acid},
      {"fire", damage_type::fire},         {"dark", damage_type::dark},
      {"gas", damage_type::gas},
  };
  const auto it = types.find(name);
  if (it != types.end()) return static_cast<int>(it->second);
  error_log("Illegal damage type: '%s'", name);
  // No enumerator has this value, and as the shift count in 1 << type it would be undefined.
  return -1;
}

}  // namespace corvane::vantrel
