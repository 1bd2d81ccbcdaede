#include "util/log_file.hpp"

#include <boost/filesystem/exception.hpp>

namespace corvane {

namespace {

// The opened file, or no buffer at all when the host refuses the file or
// its folders: a log file must never stop the program from starting.
std::unique_ptr<std::streambuf> open_for_writing(const fs::path& name) {
  try {
    return name.open_streambuf(fs::open_write);
  } catch (const boost::filesystem::filesystem_error&) {
    return nullptr;
  }
}

}  // namespace

log_file::log_file(const path_t& native_name, int min_level) : log_file(fs::path(native_name), min_level) {}

log_file::log_file(const std::string& native_name, int min_level)
    : log_file(fs::path::from_native(native_name), min_level) {}

log_file::log_file(const char* native_name, int min_level) : log_file(std::string(native_name), min_level) {}

// The stream starts without a buffer; the file is opened in the body, where a
// refusing host can be caught.
log_file::log_file(const fs::path& name, int min_level_) : stream(fs::path()), min_level(min_level_) {
  stream.install_buffer(open_for_writing(name));
  set_registered(true);
}

log_file::~log_file() { set_registered(false); }

void log_file::write(int level, const std::string& line) {
  if (level < min_level || full) return;
  const std::uint64_t last_line_size = sizeof log_file_full_line - 1;
  if (written + line.size() + last_line_size > max_log_file_size) {
    full = true;
    stream.write(log_file_full_line, static_cast<std::streamsize>(last_line_size));
  } else {
    written += line.size();
    stream.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
  stream.flush();
}

}  // namespace corvane
