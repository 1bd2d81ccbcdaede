// Packed resource archives: header, the entries' stored bytes in order, the
// index, the trailer. `pack_res_archive` writes exactly the records it is
// given (any version, unusual or damaged fields), for tests; `write_res_archive`
// is what the tools use: names checked and sorted, xz only when it is smaller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::content {

struct packed_file {
  packed_file(std::string name_, std::string content_, bool compress_ = false)
      : name(std::move(name_)), content(std::move(content_)), compress(compress_) {}

  std::string name;
  std::string content;
  // Stored as xz; the flag is written only from version 0 on.
  bool compress = false;
  // Stored instead of the content (or its xz form), e.g. xz made already.
  std::optional<std::string> stored_bytes;
  // Replace what the index says, to build unusual or damaged records.
  std::optional<std::uint32_t> offset_field;
  std::optional<std::uint32_t> stored_size_field;
  std::optional<std::uint32_t> size_field;
};

struct pack_layout {
  // Empty: the legacy "brindlow archive" header without a version.
  std::optional<std::int32_t> version;
  // Offsets in the file are written relative to it, modulo 2^32.
  std::uint32_t base = 0;
};

std::string pack_res_archive(const std::vector<packed_file>& files, const pack_layout& layout = {});

struct archive_entry {
  std::string name;
  std::string content;
};

enum class archive_form {
  // "corvane archive", version 1: a digest per entry, xz when smaller.
  current,
  // "brindlow archive": every entry plain, no digests.
  legacy,
};

// Entries in byte order of their names, whatever order they come in. Throws
// std::invalid_argument for what a reader would misread: an empty or
// duplicate name, a name starting with "/" or holding a ".." or empty
// component, an archive past 4 GiB.
std::string write_res_archive(std::vector<archive_entry> entries, archive_form form = archive_form::current);

}  // namespace corvane::content
