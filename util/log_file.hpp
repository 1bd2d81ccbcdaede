// A log sink that keeps every line of at least its minimum level in a file,
// opened through the virtual file system and emptied when opened. Each line
// is flushed at once, so the file is complete up to the last line even when
// the process dies.
#pragma once

#include <string>

#include "util/fs/file_stream.hpp"
#include "util/log.hpp"
#include "util/native_path.hpp"

namespace corvane {

class log_file : public logger {
 public:
  // A native name is placed below "ROOT". A file that cannot be opened
  // leaves the sink registered with a bad stream: its lines are lost, the
  // rest of the log works.
  log_file(const path_t& native_name, int min_level);
  log_file(const std::string& native_name, int min_level);
  log_file(const char* native_name, int min_level);
  log_file(const fs::path& name, int min_level);
  // Unregisters before the stream closes, so no line meets a closed file.
  ~log_file() override;

  void write(int level, const std::string& line) override;

 private:
  fs::file_ostream stream;
  const int min_level;
};

}  // namespace corvane
