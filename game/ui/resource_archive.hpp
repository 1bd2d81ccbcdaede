// The archive all game data are read from: fonts, sounds, tile sets, areas,
// scripts.
#pragma once

#include <string>

#include "util/fs/compound_archive.hpp"

namespace corvane::vantrel {

// Empty until the game's entry function mounts the packed archives into it
// during start-up; read-only afterwards.
extern fs::compound_archive resource_archive;

// Reads a game data file whole. A missing one logs "Unable to find file
// '...'." (level 4) and gives false; other read failures throw.
bool read_resource(const std::string& file_name, std::string& bytes);

}  // namespace corvane::vantrel
