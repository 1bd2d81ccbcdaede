// The tiles the appearances of the monster, item, missile and particle
// files name, each looked up in its tile set: a number past the set's last
// tile draws nothing in the game and logs its miss on every frame.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/script/token.hpp"
#include "tools/content/check/content_check.hpp"

namespace corvane::content {

// The first "appearance" line of the file at `path` (as the archive names
// it; `text` and `tokens` are its text and tokens) naming a tile its set
// lacks: "tile N of 'SET' does not exist (it has M)". A line is read as the
// game reads that file's appearances; one it cannot read, and sets outside
// `tile_sets`, are left to the checks that report them.
std::optional<content_error> missing_tile(const std::string& path, const std::string& text,
                                          const std::vector<vantrel::token>& tokens,
                                          const std::set<std::string>& tile_sets);

}  // namespace corvane::content
