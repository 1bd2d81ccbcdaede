#include "util/fs/project_path.hpp"

#include "util/exception.hpp"
#include "util/log_format.hpp"
#include "util/percent_encoding.hpp"

namespace corvane::fs {

namespace {

// A name is escaped before it enters the path text, so a "|" or "&" in a
// line of data cannot add alternatives of its own; parsing decodes it back.
std::string escaped(const std::string& name) { return percent_encode(name, "|&"); }

// "BASE/data/%s|BASE/intermediate/data/%s", joined by hand: it runs once a
// line of a list that may be long.
path data_folders(const std::string& name) {
  const std::string n = escaped(name);
  return path("BASE/data/" + n + "|BASE/intermediate/data/" + n);
}

// A line names a project: a folder of its own below "BASE/data". A path
// that climbs out of it, or starts at a root, would reach other folders.
bool is_project_name(const std::string& line) {
  return line != ".." && line.find_first_of("/\\") == std::string::npos;
}

std::string dependencies_text(const path& folders) {
  try {
    return (folders / "dependencies.txt").read_text();
  } catch (const file_not_found&) {
    log(log_warning, "No dependencies.txt.");
    return {};
  }
}

}  // namespace

path project_path(const std::string& name) {
  log_format(log_info, "Initializing project path: %s", name);
  path result = data_folders(name);
  const std::string dependencies = dependencies_text(result);
  std::size_t begin = 0;
  while (begin < dependencies.size()) {
    std::size_t end = dependencies.find('\n', begin);
    if (end == std::string::npos) end = dependencies.size();
    const std::string line = dependencies.substr(begin, end - begin);
    begin = end + 1;
    if (line.empty()) continue;
    if (!is_project_name(line)) {
      log_format(log_error, "Invalid dependency name: '%s'", line);
      continue;
    }
    log_format(log_info, "Adding to project path: %s", line);
    result |= data_folders(line);
  }
  result |= path(format_string("BASE/res/%s.brindlow", escaped(name)));
  return result;
}

}  // namespace corvane::fs
