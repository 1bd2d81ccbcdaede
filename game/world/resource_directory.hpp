// Where the packed resource archives ("res/...") lie.
#pragma once

#include <string>

namespace corvane::vantrel {

// UTF-8, ending in "/" unless empty; empty (the archives looked up in the
// working folder) until find_resource_directory sets it. Main thread only.
std::string& resource_directory();

// The executable's folder from SDL_GetBasePath, with a "/" added when it
// lacks one; left as it was when SDL knows no folder.
void find_resource_directory();

}  // namespace corvane::vantrel
