// The kinds of harm the game deals. Sets of them are bit masks 1 << type.
#pragma once

#include <string>

namespace corvane::vantrel {

enum class damage_type : int {
  cold = 0,
  electrical = 1,
  light = 2,
  physical = 3,
  drowning = 4,
  acid = 5,
  fire = 6,
  dark = 7,
  gas = 8,
};

// The type the data files name in lower case ("fire" 6); any other name
// logs "Illegal damage type: '<name>'" and gives -1, which the caller keeps.
int damage_type_from_name(const std::string& name);

}  // namespace corvane::vantrel
