// Names of the whole host file system (the archive rooted at "/"). On this
// platform a name is an absolute host path without its leading "/":
// "home/u/a.txt" is "/home/u/a.txt". There are no drive letters, and a
// backslash is an ordinary file-name byte.
#pragma once

#include <string>

#include "util/native_path.hpp"

namespace corvane::platform {

// The host path of `name`; throws file_not_found for the empty name and for
// a name beginning with "/", which no absolute path without its "/" can be.
path_t host_path_below_root(const std::string& name);

// The inverse: the name below "ROOT" of an absolute host path, its empty
// components dropped ("/home//u/" is "home/u"); "" for "/" itself.
std::string root_name_of(const path_t& absolute_path);

}  // namespace corvane::platform
