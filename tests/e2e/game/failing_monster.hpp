// A test-only actor the game creates itself: a script's create_monster of
// the type "failing" makes a monster whose update fails at once, as a
// mod's broken creature would.
#pragma once

namespace corvane::vantrel::testing {

inline constexpr char failing_monster_type[] = "failing";

// Registers the game's actors with that type added, as the newest "actors";
// before the game first asks for its actors, that is, in main.
void register_failing_monster_type();

}  // namespace corvane::vantrel::testing
