// The script attributes "hp" and "mp" of the heroine, whichever object she
// is (side view or overland): the game state's life and mana counters.
#pragma once

#include "names/qstring.hpp"

namespace corvane::vantrel {

// The counter the attribute name stands for; null for any other name.
int* heroine_vital(qstring name);

}  // namespace corvane::vantrel
