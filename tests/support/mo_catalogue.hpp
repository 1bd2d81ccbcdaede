// Builds GNU gettext MO catalogues byte by byte, for the message catalogue
// tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvane::testing {

using mo_entries = std::vector<std::pair<std::string, std::string>>;

inline void put_u32(std::string& out, std::uint32_t value, bool big_endian) {
  for (int i = 0; i < 4; ++i) {
    const int shift = big_endian ? 24 - 8 * i : 8 * i;
    out += static_cast<char>(value >> shift & 0xff);
  }
}

// The 28-byte header: magic, revision, count, the two table offsets and an
// empty hash table.
inline std::string mo_header(std::uint32_t count, std::uint32_t sources_at, std::uint32_t targets_at,
                             bool big_endian = false, std::uint32_t revision = 0) {
  std::string out;
  for (std::uint32_t field : {0x950412deu, revision, count, sources_at, targets_at, 0u, 0u})
    put_u32(out, field, big_endian);
  return out;
}

// Header, the tables of (length, offset) of the sources and then of the
// translations, then the strings, each followed by the zero byte of the
// format. Offsets of the first source entry: 28 (length) and 32 (offset);
// of the first translation entry: 28 + 8 * count and 32 + 8 * count.
inline std::string make_mo_catalogue(const mo_entries& entries, bool big_endian = false,
                                     std::uint32_t revision = 0) {
  const auto count = static_cast<std::uint32_t>(entries.size());
  const std::uint32_t sources_at = 28;
  const std::uint32_t targets_at = sources_at + 8 * count;
  std::string tables;
  std::string strings;
  std::uint32_t string_at = targets_at + 8 * count;
  for (bool translations : {false, true}) {
    for (const auto& [source, target] : entries) {
      const std::string& text = translations ? target : source;
      put_u32(tables, static_cast<std::uint32_t>(text.size()), big_endian);
      put_u32(tables, string_at, big_endian);
      strings += text;
      strings += '\0';
      string_at += static_cast<std::uint32_t>(text.size() + 1);
    }
  }
  return mo_header(count, sources_at, targets_at, big_endian, revision) + tables + strings;
}

}  // namespace corvane::testing
