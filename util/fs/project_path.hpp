// The search path of a project: its own data folders, then those of the
// projects its "dependencies.txt" names (their own dependencies are not
// read), then its packed archive.
#pragma once

#include <string>

#include "util/fs/path.hpp"

namespace corvane::fs {

// "BASE/data/<name>|BASE/intermediate/data/<name>", the same two for each
// line of the project's "dependencies.txt", then "BASE/res/<name>.brindlow".
// Failures other than a missing "dependencies.txt" reach the caller.
path project_path(const std::string& name);

}  // namespace corvane::fs
