#include "core/config_file.hpp"

#include <fstream>
#include <iterator>

#include "util/exception.hpp"

namespace corvane {
namespace {

path_t& config_file_folder() {
  static path_t folder = ".";
  return folder;
}

}  // namespace

void set_config_file_folder(const path_t& folder) { config_file_folder() = folder; }

path_t config_file_path() { return config_file_folder() / "config"; }

std::optional<std::string> read_config_file() {
  std::ifstream in(config_file_path().native(), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_config_file(const std::string& text) {
  const path_t path = config_file_path();
  std::ofstream out(path.native(), std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) BOOST_THROW_EXCEPTION(error("Cannot write the configuration file.") << file_name_info_tag(to_utf8(path)));
}

}  // namespace corvane
