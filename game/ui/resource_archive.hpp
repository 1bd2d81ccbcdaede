// The archive all game data are read from: fonts, sounds, tile sets, areas,
// scripts.
#pragma once

#include "util/fs/compound_archive.hpp"

namespace corvane::vantrel {

// Empty until the game's entry function mounts the packed archives into it
// during start-up; read-only afterwards.
extern fs::compound_archive resource_archive;

}  // namespace corvane::vantrel
