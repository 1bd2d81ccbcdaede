// A log sink that keeps every line of at least its minimum level in a file,
// opened through the virtual file system and emptied when opened. Each line
// is flushed at once, so the file is complete up to the last line even when
// the process dies. A file stops growing at max_log_file_size, so a flood of
// lines (a mod logging each tick) cannot fill the disk and cost the player
// the save written at quitting; the console still gets every line.
#pragma once

#include <cstdint>
#include <string>

#include "util/fs/file_stream.hpp"
#include "util/log.hpp"
#include "util/native_path.hpp"

namespace corvane {

// A session of play logs well under a megabyte, and a mod that logs a line
// for each byte of a 2 MB bad file about 120 MB; 64 MiB keeps a million
// lines of a long session while two files take at most 128 MiB of disk.
inline constexpr std::uint64_t max_log_file_size = std::uint64_t{64} << 20;
// The last line of a file that reached max_log_file_size; it fits within it.
inline constexpr char log_file_full_line[] = "(Log file full: later lines go to the console only.)\n";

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
  // Bytes written so far; at the bound the last line is written and
  // `full` set.
  std::uint64_t written = 0;
  bool full = false;
};

}  // namespace corvane
