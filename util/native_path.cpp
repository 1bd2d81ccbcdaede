#include "util/native_path.hpp"

#include <boost/filesystem/operations.hpp>

#include "util/decode_text.hpp"

namespace corvane {

path_t to_path(const std::string& utf8_name) { return path_t(utf8_name); }

path_t to_path_creating_parent(const std::string& utf8_name) {
  path_t path = to_path(utf8_name);
  // A bare file name has no folder to make.
  if (path.has_parent_path()) boost::filesystem::create_directories(path.parent_path());
  return path;
}

std::string to_utf8(const path_t& path) {
  if (path.empty()) return {};
  return decode_text(path.native());
}

}  // namespace corvane
