/*
 * Maps names to absolute host paths and back by plain text work, without asking the file system.
 */
#include "util/platform/host_root.hpp"

#include "util/exception.hpp"

namespace corvane::platform {

path_t host_path_below_root(const std::string& name) {
  if (name.empty() || name.front() == '/') BOOST_THROW_EXCEPTION(file_not_found(name));
  return to_path("/" + name);
}

std::string root_name_of(const path_t& absolute_path) {
  const std::string text = to_utf8(absolute_path);
  std::string name;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('/', begin);
    if (end == std::string::npos) end = text.size();
    // Equal positions mean an empty component: "/home//u/" skips those at 0 and 6, and the loop
    // ends at 9.
    if (end > begin) {
      if (!name.empty()) name += '/';
      name.append(text, begin, end - begin);
    }
    begin = end + 1;
  }
  return name;
}

}  // namespace corvane::platform
