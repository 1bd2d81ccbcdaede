/*
 * Builds an archive's convenience operations on the few a concrete store must supply. Whole-file
 * reads, text reads and the default open_streambuf end in the virtual two-argument read, and
 * directory listing is a prefix search through list. The default read_prefix goes through
 * open_streambuf, so overriding that changes prefix reads too.
 */
#include "util/fs/archive.hpp"

#include <algorithm>
#include <sstream>

#include "util/decode_text.hpp"
#include "util/exception.hpp"
#include "util/log_format.hpp"

namespace corvane::fs {

namespace {

constexpr std::size_t read_chunk = 4096;

}  // namespace

void archive::write(const std::string& path, const std::string&) {
  log_format(log_error, "Cannot write file '%s': archive not configured for writing.", path);
}

void archive::remove(const std::string& path) {
  log_format(log_error, "Cannot remove file '%s': archive not configured for writing.", path);
}

void archive::rename(const std::string& from, const std::string& to) {
  log_format(log_error, "Cannot rename file '%s' to '%s': archive not configured for writing.", from, to);
}

std::vector<std::string> archive::list_directory(const std::string& directory) {
  if (directory.empty()) return list(directory);
  // The slash keeps siblings out: "maps" searches for "maps/", which "maps2/x" does not match, and
  // "maps/a/b" comes back as "a/b".
  std::vector<std::string> names = list(directory + "/");
  for (std::string& name : names) name.erase(0, directory.size() + 1);
  return names;
}

void archive::flush() {}

std::unique_ptr<std::streambuf> archive::open_streambuf(const std::string& path, std::uint8_t mode) {
  if (mode & open_write)
    log_format(log_error, "Cannot open file '%s' for writing: archive not configured for writing.", path);
  std::string data = (mode & open_text) ? read_text(path) : read(path);
  return std::make_unique<std::stringbuf>(std::move(data), std::ios::in | std::ios::out);
}

std::string archive::read(const std::string& path) {
  std::string data;
  read(path, data);
  return data;
}

std::string archive::read_text(const std::string& path) { return decode_text(read(path)); }

void archive::read_text(const std::string& path, std::string& out) {
  read(path, out);
  out = decode_text(out);
}

void archive::read_prefix(const std::string& path, std::size_t max_size, std::string& out) {
  const std::unique_ptr<std::streambuf> buffer = open_streambuf(path, open_read);
  if (!buffer) BOOST_THROW_EXCEPTION(file_not_found(path));
  out.clear();
  char chunk[read_chunk];
  try {
    // The size test runs first, so the subtraction cannot wrap: a max_size of 5000 asks for 4096
    // bytes, then at most 904.
    for (std::streamsize got;
         out.size() < max_size &&
         (got = buffer->sgetn(chunk, static_cast<std::streamsize>(std::min(read_chunk, max_size - out.size())))) > 0;)
      out.append(chunk, static_cast<std::size_t>(got));
  } catch (boost::exception& e) {
    // Tags the exception in flight through the reference; the bare throw then passes on that same
    // object, its type intact.
    e << file_name_info_tag(path);
    throw;
  }
}

}  // namespace corvane::fs
