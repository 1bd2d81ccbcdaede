// The read-only packed archive: an index of named entries read once at
// opening, the entries' bytes read on demand from the same stream, checked
// against a SHA-512 digest (version 1 on) and decompressed from xz when
// flagged (version 0 on).
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>
#include <string>

#include <boost/container/flat_map.hpp>

#include "util/fs/archive.hpp"
#include "util/fs/generic_stream.hpp"
#include "util/sha512.hpp"

namespace corvane::fs {

class res_archive : public archive {
 public:
  struct entry {
    // Relative to the archive's base.
    std::uint32_t offset = 0;
    std::uint32_t stored_size = 0;
    // Content size after decompression; 0 means empty without a stream read.
    std::uint32_t size = 0;
    // Non-zero when the stored bytes are xz data; always 0 before version 0.
    std::uint32_t compressed = 0;
    // Of the stored bytes; all zero when the archive has no checksums.
    sha512_digest digest{};
  };

  // Closed until opened.
  res_archive() = default;
  explicit res_archive(std::unique_ptr<std::streambuf> buffer);
  // A UTF-8 host file name.
  explicit res_archive(const std::string& file_name);
  ~res_archive() override;

  // Failures leave the archive closed and are logged, never thrown; a file
  // whose header is fine stays open even when its index is damaged. Opened
  // by name, a file that is skipped or damaged is named in one more line
  // saying why, so a player can tell which mod to remove.
  void open(std::unique_ptr<std::streambuf> buffer);
  void open(const std::string& file_name);
  bool is_open() const;
  // Whether the last open skipped the file or read it only in part for
  // damage (too short, not an archive, a damaged index); a missing file is
  // not damaged.
  bool damaged() const;
  void close();

  using archive::read;
  // An entry recorded as larger than 256 MiB, or one that decodes past its
  // recorded size, throws data_error; decoding stops at that size.
  void read(const std::string& path, std::string& out) override;
  // The stored bytes are read and checked whole (they are in the file);
  // an xz entry is decoded only up to the bound, whatever its recorded size.
  void read_prefix(const std::string& path, std::size_t max_size, std::string& out) override;
  bool exists(const std::string& path) override;
  std::optional<file_sizes> file_size(const std::string& path) override;
  std::vector<std::string> list(const std::string& prefix) override;

 private:
  // `file_name` is empty for a stream opened as such.
  void open(std::unique_ptr<std::streambuf> buffer, const std::string& file_name);
  void read_index(std::int32_t version, const std::string& file_name);
  const entry* find(const std::string& path) const;
  std::string read_stored(const std::string& path, const entry& e);
  // The entry's stored bytes, checked against its digest.
  std::string read_checked(const std::string& path, const entry& e);

  // Unique names in byte order. Changed only by open and close, which must
  // not overlap any other call.
  boost::container::flat_map<std::string, entry> index;
  // The archive is open exactly while the stream has a buffer.
  generic_stream<std::istream> stream;
  // Guards the shared stream position and the open test.
  mutable std::mutex mutex;
  std::uint32_t base = 0;
  bool has_checksums = false;
  // Bytes in the stream; bounds every position the file claims.
  std::uint64_t stream_size = 0;
  bool damaged_file = false;
};

}  // namespace corvane::fs
