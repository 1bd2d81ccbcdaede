// Names that data files, scripts and savegames give for files the game
// reads ("monsters/" + name + ".txt" and the like). One rule for all of
// them: a name that passes stays inside the folder it is joined to.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Not empty, not ".", not beginning with "..", and holding no "/", "\\" or
// NUL byte; anything else ("fire-dart", "v1.2") is a plain name.
bool is_plain_name(std::string_view name);

// The error text for a refused name; `kind` says what the name was for
// ("monster type", "tile set").
std::string refused_name_message(std::string_view kind, std::string_view name);

}  // namespace corvane
