// The game's entry function, handed to the runner by main.
#pragma once

namespace corvane::vantrel {

int game_main();

}  // namespace corvane::vantrel
