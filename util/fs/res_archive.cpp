/*
 * Serves named entries from a packed archive in two stages: opening checks a 16-byte header and
 * loads the index into memory, and later calls look names up there and fetch stored bytes from the
 * same stream. The public opens meet in the private one, which closes what was open before, tells
 * the two header forms apart and hands the version to read_index. A read goes from find through
 * read_checked to read_stored, then decompresses a flagged entry. Existence, sizes and listings
 * come from the index alone. Readers hold the mutex for the seek and read; digests and
 * decompression run outside it.
 */
#include "util/fs/res_archive.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "util/binary_io.hpp"
#include "util/exception.hpp"
#include "util/hex.hpp"
#include "util/log_format.hpp"
#include "util/lzma.hpp"
#include "util/native_path.hpp"

namespace corvane::fs {

namespace {

constexpr std::size_t magic_size = 16;
// Sixteen characters fill the header, so the literal's closing zero takes no part in the
// comparison. No version follows this form.
const char legacy_magic[] = "brindlow archive";
// Fifteen letters and a zero byte, then a 32-bit version.
const char current_magic[] = "corvane archive";
// Below 0, so the index is read with neither the compression flag nor the digest.
constexpr std::int32_t legacy_version = -1;
// Far above any entry the game ships; a larger recorded size is damage or
// a bomb (an xz entry of a few hundred KB can claim 4 GiB of content).
constexpr std::uint32_t max_entry_size = std::uint32_t{256} << 20;

// Leaves the position at the end, so callers must seek before reading. A stream that cannot tell
// its position counts as 0 bytes long, which makes the later bounds checks refuse everything in
// it.
std::uint64_t size_of(std::istream& stream) {
  stream.clear();
  stream.seekg(0, std::ios::end);
  const std::streamoff size = stream.tellg();
  stream.clear();
  return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

// One sort for the whole index, whatever order the file lists it in; the
// sort is stable, so of the records of one name the last in the file wins.
boost::container::flat_map<std::string, res_archive::entry> sorted_index(
    std::vector<std::pair<std::string, res_archive::entry>> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Records [0, kept) are the unique names so far.
  std::size_t kept = 0;
  // With b=1, a=2, b=3 in the file, the sort gives a=2, b=1, b=3. The first two are kept in place,
  // the third matches records[1] and overwrites its value, and the result is a=2, b=3. The index
  // test avoids moving a record onto itself.
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (kept > 0 && records[kept - 1].first == records[i].first)
      records[kept - 1].second = records[i].second;
    else if (kept++ != i)
      records[kept - 1] = std::move(records[i]);
  }
  records.resize(kept);
  // The tag promises flat_map sorted, unique input, so it skips its own sort. Lookups would miss
  // names if the steps above did not make that true.
  return {boost::container::ordered_unique_range, std::make_move_iterator(records.begin()),
          std::make_move_iterator(records.end())};
}

}  // namespace

res_archive::res_archive(std::unique_ptr<std::streambuf> buffer) { open(std::move(buffer)); }

res_archive::res_archive(const std::string& file_name) { open(file_name); }

res_archive::~res_archive() { close(); }

void res_archive::open(const std::string& file_name) {
  auto buffer = std::make_unique<std::filebuf>();
  if (!buffer->open(to_path(file_name).c_str(), std::ios::in | std::ios::binary)) {
    log_format(log_error, "res_archive: Unable to open file '%s'", file_name);
    // The archive that was open before is given up even though the new file cannot be opened.
    close();
    return;
  }
  open(std::move(buffer), file_name);
}

void res_archive::open(std::unique_ptr<std::streambuf> buffer) { open(std::move(buffer), std::string()); }

void res_archive::open(std::unique_ptr<std::streambuf> buffer, const std::string& file_name) {
  close();
  if (!buffer) return;
  stream.install_buffer(std::move(buffer));

  char magic[magic_size];
  if (!stream.read(magic, magic_size)) {
    if (!file_name.empty())
      log_format(log_error, "res_archive: Skipping '%s': it is shorter than an archive's header", file_name);
    close();
    // Set after close, which resets the flag.
    damaged_file = true;
    return;
  }
  std::int32_t version = legacy_version;
  if (std::memcmp(magic, current_magic, magic_size) == 0) {
    read_binary(stream, version);
  } else if (std::memcmp(magic, legacy_magic, magic_size) != 0) {
    log(log_error, "Not a valid achive.");
    log_format(log_error, "First 16 bytes: %s", hex_encode(std::string(magic, magic_size)));
    if (!file_name.empty()) log_format(log_error, "res_archive: Skipping '%s': it is not an archive", file_name);
    close();
    damaged_file = true;
    return;
  }
  read_index(version, file_name);
}

// Expects a stream whose header was accepted. Finds the index through the last eight bytes of the
// stream, then walks its records in file order, keeping those before the first that does not fit.
void res_archive::read_index(std::int32_t version, const std::string& file_name) {
  const std::string named = file_name.empty() ? std::string("the archive stream") : "'" + file_name + "'";
  // Integers the file is too short to hold count as 0.
  stream_size = size_of(stream);
  std::int32_t index_offset = 0;
  if (stream_size >= 8) {
    // The trailer is the index offset followed by the base: in a 1000-byte stream they start at
    // 992 and 996.
    stream.seekg(static_cast<std::streamoff>(stream_size - 8));
    read_binary(stream, index_offset);
    read_binary(stream, base);
  }
  has_checksums = version > 0;

  const std::uint32_t index_position = static_cast<std::uint32_t>(index_offset) + base;
  stream.clear();
  stream.seekg(index_position);
  std::int32_t count = 0;
  // The four bytes are the entry count. When they do not fit, count stays 0 and the loop below
  // does not run; a negative count skips it too.
  const bool index_in_file = std::uint64_t{index_position} + 4 <= stream_size;
  if (index_in_file)
    read_binary(stream, count);
  else
    log_format(log_error, "res_archive: Damaged index in %s: it lies past the end of the file; no entries are read",
               named);
  if (count < 0) log_format(log_error, "res_archive: Damaged index in %s: a count of %d entries", named, count);
  damaged_file = !index_in_file || count < 0;

  // Each record is checked against the end of the stream before anything is
  // allocated for it, so a damaged count or name length costs nothing.
  const std::uint64_t fixed_fields = 12 + (version >= 0 ? 4 : 0) + (has_checksums ? 64 : 0);
  // Tracks in 64 bits where the stream should stand, so adding a 32-bit name length cannot wrap
  // past the check. It must advance by exactly what the reads below consume.
  std::uint64_t position = std::uint64_t{index_position} + 4;
  std::vector<std::pair<std::string, entry>> records;
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint32_t name_size = 0;
    if (position + 4 <= stream_size) read_binary(stream, name_size);
    position += 4;
    if (position > stream_size || position + name_size + fixed_fields > stream_size) {
      log_format(log_error, "res_archive: Damaged index in %s; keeping the first %d of %d entries.", named, i, count);
      damaged_file = true;
      break;
    }
    position += name_size + fixed_fields;

    std::string name(name_size, '\0');
    stream.read(name.data(), name_size);
    entry e;
    read_binary(stream, e.offset);
    read_binary(stream, e.stored_size);
    read_binary(stream, e.size);
    if (version >= 0) read_binary(stream, e.compressed);
    if (has_checksums)
      for (unsigned char& byte : e.digest) read_binary(stream, byte);

    records.emplace_back(std::move(name), e);
  }
  // A failed read while parsing must not leave error bits behind for later use of the stream.
  stream.clear();
  index = sorted_index(std::move(records));
}

bool res_archive::is_open() const {
  std::lock_guard lock(mutex);
  return stream.has_buffer();
}

bool res_archive::damaged() const { return damaged_file; }

// Takes the mutex itself, and std::mutex is not recursive, so no caller may hold it. Closing twice
// does no harm, since each step just resets a member.
void res_archive::close() {
  {
    std::lock_guard lock(mutex);
    stream.install_buffer(nullptr);
  }
  index.clear();
  base = 0;
  has_checksums = false;
  stream_size = 0;
  damaged_file = false;
}

// The pointer leads into the index and is valid until the next open or close changes it.
const res_archive::entry* res_archive::find(const std::string& path) const {
  const auto at = index.find(path);
  return at == index.end() ? nullptr : &at->second;
}

std::string res_archive::read_stored(const std::string& path, const entry& e) {
  // With base 100, an entry at offset 40 with 60 stored bytes takes bytes 140 to 199 and needs a
  // stream of at least 200 bytes.
  const std::uint32_t start = base + e.offset;
  // Checked before the buffer is made, so a damaged size allocates nothing.
  bool complete = std::uint64_t{start} + e.stored_size <= stream_size;
  std::string stored;
  if (complete) {
    stored.resize(e.stored_size);
    // Seek and read share one lock, since another reader moving the position between them would
    // make this one return the wrong bytes.
    std::lock_guard lock(mutex);
    stream.clear();
    stream.seekg(start);
    complete = static_cast<bool>(stream.read(stored.data(), e.stored_size));
    // A short read sets error bits on the shared stream; they are cleared before the next reader
    // gets it.
    stream.clear();
  }
  if (!complete)
    BOOST_THROW_EXCEPTION(data_error(format_string("Entry %s runs past the end of the archive", path))
                          << file_name_info_tag(path));
  return stored;
}

// The digest covers the bytes as stored, so it is compared before any decompression. Archives
// without checksums skip the comparison.
std::string res_archive::read_checked(const std::string& path, const entry& e) {
  std::string stored = read_stored(path, e);
  if (has_checksums && sha512(stored) != e.digest)
    BOOST_THROW_EXCEPTION(data_error(format_string("Invalid sha512 checksum on file %s", path)));
  return stored;
}

void res_archive::read(const std::string& path, std::string& out) {
  const entry* e = find(path);
  if (!e) BOOST_THROW_EXCEPTION(file_not_found(path));
  // An empty entry returns before its offset or digest is looked at.
  if (e->size == 0) {
    out.clear();
    return;
  }
  // Tested before the stored bytes are fetched, so an oversized entry costs no read.
  if (e->size > max_entry_size)
    BOOST_THROW_EXCEPTION(data_error(format_string("Entry %s is larger than %s MiB", path, max_entry_size >> 20))
                          << file_name_info_tag(path));
  std::string stored = read_checked(path, *e);
  // The recorded size bounds the decoding, so a small entry cannot expand
  // without end; a shorter result is accepted as it always was.
  if (e->compressed) {
    if (!lzma_decompress_at_most(stored, out, e->size))
      BOOST_THROW_EXCEPTION(data_error(format_string("Entry %s decodes past its recorded size", path))
                            << file_name_info_tag(path));
  } else {
    out = std::move(stored);
  }
}

void res_archive::read_prefix(const std::string& path, std::size_t max_size, std::string& out) {
  const entry* e = find(path);
  if (!e) BOOST_THROW_EXCEPTION(file_not_found(path));
  if (e->size == 0) {
    out.clear();
    return;
  }
  // The digest needs every stored byte, so even a short prefix reads the whole stored entry.
  std::string stored = read_checked(path, *e);
  if (e->compressed) {
    lzma_decompress_prefix(stored, out, max_size);
  } else {
    if (stored.size() > max_size) stored.resize(max_size);
    out = std::move(stored);
  }
}

bool res_archive::exists(const std::string& path) { return find(path) != nullptr; }

std::optional<file_sizes> res_archive::file_size(const std::string& path) {
  const entry* e = find(path);
  if (!e) return std::nullopt;
  return file_sizes{e->size, e->stored_size};
}

// Names sharing a prefix lie side by side in byte order. For "a/" among "a", "a/x", "a/y" and "b",
// the walk starts at "a/x" and stops at "b".
std::vector<std::string> res_archive::list(const std::string& prefix) {
  std::vector<std::string> names;
  for (auto at = index.lower_bound(prefix); at != index.end() && at->first.starts_with(prefix); ++at)
    names.push_back(at->first);
  return names;
}

}  // namespace corvane::fs
