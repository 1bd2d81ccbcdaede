// A store of named files. Names are UTF-8 relative paths with "/" between
// components. The defaults of the writing operations suit a read-only store:
// they log one error line and change nothing, so a stray write is reported
// without ending the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace corvane::fs {

// {content size, bytes stored}; they differ only for compressed entries.
using file_sizes = std::pair<std::uint64_t, std::uint64_t>;

// Bits of the open_streambuf mode.
inline constexpr std::uint8_t open_read = 1;
inline constexpr std::uint8_t open_write = 2;
inline constexpr std::uint8_t open_text = 8;

class archive {
 public:
  archive() = default;
  archive(const archive&) = delete;
  archive& operator=(const archive&) = delete;
  virtual ~archive() = default;

  // Replaces `out` with the whole file; throws file_not_found when absent.
  virtual void read(const std::string& path, std::string& out) = 0;
  virtual void write(const std::string& path, const std::string& data);
  virtual void remove(const std::string& path);
  virtual void rename(const std::string& from, const std::string& to);
  virtual bool exists(const std::string& path) = 0;
  // Empty when the archive does not hold the file.
  virtual std::optional<file_sizes> file_size(const std::string& path) = 0;
  // Full names of every file starting with `prefix`, at any depth.
  virtual std::vector<std::string> list(const std::string& prefix) = 0;
  // Names below `directory`, relative to it; "" is the top level.
  virtual std::vector<std::string> list_directory(const std::string& directory);
  // Waits for pending work.
  virtual void flush();
  // By default the file is served from memory; writes reach only that copy.
  virtual std::unique_ptr<std::streambuf> open_streambuf(const std::string& path, std::uint8_t mode);

  // An implementation that overrides read adds `using archive::read;` so
  // these stay reachable on its objects.
  std::string read(const std::string& path);
  // The file through decode_text.
  std::string read_text(const std::string& path);
  void read_text(const std::string& path, std::string& out);

  // Replaces `out` with at most the first `max_size` bytes of the file, for
  // a text of which only the start is ever shown: a store that can stops
  // reading and decoding there. Throws as read does. By default the file's
  // stream is read up to the bound (a corvane::error from it carries the
  // file name); with the default stream that is the whole file.
  virtual void read_prefix(const std::string& path, std::size_t max_size, std::string& out);
};

}  // namespace corvane::fs
