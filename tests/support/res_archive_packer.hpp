// Writes packed archives of every version for tests and benchmarks:
// header, the entries' stored bytes in order, the index, the trailer.
// Header-only so the benchmarks can use it without the test library.
#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "util/binary_io.hpp"
#include "util/lzma.hpp"
#include "util/sha512.hpp"

namespace corvane::testing {

struct packed_file {
  packed_file(std::string name_, std::string content_, bool compress_ = false)
      : name(std::move(name_)), content(std::move(content_)), compress(compress_) {}

  std::string name;
  std::string content;
  // Stored as xz; the flag is written only from version 0 on.
  bool compress = false;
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

inline std::string pack_res_archive(const std::vector<packed_file>& files, const pack_layout& layout = {}) {
  std::ostringstream out;
  if (layout.version) {
    out.write("corvane archive", 16);  // with its terminating zero
    write_binary(out, *layout.version);
  } else {
    out.write("brindlow archive", 16);
  }
  const std::int32_t version = layout.version.value_or(-1);
  const auto position = [&out] { return static_cast<std::uint32_t>(out.tellp()); };

  struct record {
    std::uint32_t offset;
    std::string stored;
  };
  std::vector<record> records;
  for (const packed_file& file : files) {
    record r{position() - layout.base, file.compress ? lzma_compress(file.content) : file.content};
    out << r.stored;
    records.push_back(std::move(r));
  }

  const std::uint32_t index_position = position();
  write_binary(out, static_cast<std::int32_t>(files.size()));
  for (std::size_t i = 0; i < files.size(); ++i) {
    const packed_file& file = files[i];
    const record& r = records[i];
    write_binary(out, file.name);
    write_binary(out, file.offset_field.value_or(r.offset));
    write_binary(out, file.stored_size_field.value_or(static_cast<std::uint32_t>(r.stored.size())));
    write_binary(out, file.size_field.value_or(static_cast<std::uint32_t>(file.content.size())));
    if (version >= 0) write_binary(out, std::uint32_t{file.compress ? 1u : 0u});
    if (version > 0)
      for (unsigned char byte : sha512(r.stored)) write_binary(out, byte);
  }
  write_binary(out, static_cast<std::int32_t>(index_position - layout.base));
  write_binary(out, layout.base);
  return out.str();
}

}  // namespace corvane::testing
