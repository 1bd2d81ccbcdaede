#include "core/config_file.hpp"

#include <iterator>

#include "core/config_dir.hpp"
#include "util/fs/file_stream.hpp"

namespace corvane {

fs::path config_file_path() {
  // Decided first: a virtual path made before the folder would name the
  // starting folder for the rest of the run.
  get_config_dir();
  return get_config_path() / "config";
}

std::optional<std::string> read_config_file() {
  fs::file_istream in(config_file_path());
  if (!in.has_buffer()) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_config_file(const std::string& text) { config_file_path().write(text); }

}  // namespace corvane
