#include "game/world/game_main.hpp"

namespace corvane::vantrel {

// The world is not built yet: the run ends at once, successfully.
int game_main() { return 0; }

}  // namespace corvane::vantrel
