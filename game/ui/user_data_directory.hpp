// The folder of the player's own files: the settings file "config", the
// savegames and "completed.txt".
#pragma once

#include "util/native_path.hpp"

namespace corvane::vantrel {

// Empty until the game's entry function names the folder, which it does
// before the first settings access. Main thread only.
path_t& user_data_directory();

}  // namespace corvane::vantrel
