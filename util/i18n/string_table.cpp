#include "util/i18n/string_table.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/bin_istream.hpp"
#include "util/log_format.hpp"

namespace corvane {
namespace {

constexpr std::uint32_t mo_magic = 0x950412de;
constexpr std::uint32_t mo_magic_swapped = 0xde120495;
// The most entries a table may claim, whatever the file holds.
constexpr std::uint32_t max_entries = 0x7FFFFFF;
constexpr std::uint32_t entry_size = 8;

struct string_ref {
  std::uint32_t length;
  std::uint32_t offset;
};

// Reads `count` (length, offset) pairs at `offset`. The count is checked
// against the bytes that follow before the vector is sized, so a forged
// header cannot make us allocate more than the file could describe.
std::vector<string_ref> read_refs(bin_istream& in, std::uint32_t offset, std::uint32_t count,
                                  bool big_endian) {
  in.seek(offset);
  if (in.remaining() / entry_size < count) in.fail("Read past end of stream.");
  std::vector<string_ref> refs(count);
  for (string_ref& ref : refs) {
    ref.length = in.read_u32(big_endian);
    ref.offset = in.read_u32(big_endian);
  }
  return refs;
}

// Cuts the strings out of the file with substr semantics: an offset beyond
// the end throws std::out_of_range, a length running past the end is cut
// short. References may overlap, so each could cover the rest of the file
// and a small file could make us copy and hash the square of its size. Each
// distinct stretch is therefore interned once, and the distinct stretches
// together may hold no more bytes than the file; past that the catalogue
// is refused, having cost no more than its size.
class string_cutter {
 public:
  explicit string_cutter(const bin_istream& in) : in_(in) {}

  qstring operator()(const string_ref& ref) {
    const std::string& data = in_.data();
    const std::size_t length =
        ref.offset > data.size() ? 0 : std::min<std::size_t>(ref.length, data.size() - ref.offset);
    const std::uint64_t key = std::uint64_t{ref.offset} << 32 | length;
    if (const auto found = cut_.find(key); found != cut_.end()) return found->second;
    std::string text = data.substr(ref.offset, length);
    bytes_cut_ += length;
    if (bytes_cut_ > data.size()) in_.fail("Read past end of stream.");
    return cut_.emplace(key, qstring::intern(text)).first->second;
  }

 private:
  const bin_istream& in_;
  // Offset above, clipped length below.
  std::unordered_map<std::uint64_t, qstring> cut_;
  std::uint64_t bytes_cut_ = 0;
};

}  // namespace

string_table::string_table() = default;

string_table::string_table(const qstring& language, bin_istream& in) : language_(language) { load(in); }

void string_table::load(bin_istream& in) {
  const std::uint32_t magic = in.read_u32();
  if (magic != mo_magic && magic != mo_magic_swapped) {
    error_log("String table missing magic number.");
    return;
  }
  const bool big_endian = magic == mo_magic_swapped;

  const std::uint32_t revision = in.read_u32(big_endian);
  if (revision != 0) {
    error_log("Unsupported string table version number: %s", revision);
    return;
  }

  const std::uint32_t count = in.read_u32(big_endian);
  const std::uint32_t sources_offset = in.read_u32(big_endian);
  const std::uint32_t translations_offset = in.read_u32(big_endian);
  if (count > max_entries) throw std::length_error("cannot create std::vector larger than max_size()");

  const std::vector<string_ref> sources = read_refs(in, sources_offset, count, big_endian);
  const std::vector<string_ref> targets = read_refs(in, translations_offset, count, big_endian);
  string_cutter cut(in);
  for (std::uint32_t i = 0; i < count; ++i) {
    qstring source = cut(sources[i]);
    translations.insert_or_assign(std::move(source), cut(targets[i]));
  }
}

const qstring& string_table::lookup(const qstring& key, std::uint32_t /*number*/) const {
  if (key.empty()) return key;
  const auto found = translations.find(key);
  return found == translations.end() ? key : found->second;
}

const std::string& string_table::lookup_text(const std::string& text) const {
  const auto found = translations.find(qstring::intern(text));
  if (found == translations.end() || found->first.empty()) return text;
  return found->second.str();
}

}  // namespace corvane
