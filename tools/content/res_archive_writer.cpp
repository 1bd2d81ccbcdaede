/*
 * Builds an archive in memory: a header, each file's stored bytes, an index and a short trailer
 * that locates the index. write_res_archive sorts and checks the entries, decides which to
 * compress and passes them on. pack_res_archive lays out what it is given without checking it, and
 * lets a file carry its own stored bytes or index fields.
 */
#include "tools/content/res_archive_writer.hpp"

#include <algorithm>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "util/binary_io.hpp"
#include "util/lzma.hpp"
#include "util/sha512.hpp"

namespace corvane::content {

std::string pack_res_archive(const std::vector<packed_file>& files, const pack_layout& layout) {
  std::ostringstream out;
  if (layout.version) {
    out.write("corvane archive", 16);  // with its terminating zero
    write_binary(out, *layout.version);
  } else {
    // This text fills all 16 bytes, leaving no terminating zero, and no version number follows it.
    out.write("brindlow archive", 16);
  }
  // With -1 for no version, one number selects the index fields: below 0 neither flag nor hash, at
  // 0 the compression flag, above 0 the flag and a SHA-512.
  const std::int32_t version = layout.version.value_or(-1);
  const auto position = [&out] { return static_cast<std::uint32_t>(out.tellp()); };

  struct record {
    std::uint32_t offset;
    std::string stored;
  };
  std::vector<record> records;
  for (const packed_file& file : files) {
    // The offset is taken before the bytes are written, so it marks their start, counted from the
    // base. Ready stored bytes win over the compress flag, which then only sets the flag in the
    // index.
    record r{position() - layout.base,
             file.stored_bytes ? *file.stored_bytes : file.compress ? lzma_compress(file.content) : file.content};
    out << r.stored;
    records.push_back(std::move(r));
  }

  const std::uint32_t index_position = position();
  write_binary(out, static_cast<std::int32_t>(files.size()));
  for (std::size_t i = 0; i < files.size(); ++i) {
    const packed_file& file = files[i];
    const record& r = records[i];
    write_binary(out, file.name);
    // A field set by the caller replaces the computed value here and in the next two lines, so the
    // index then holds what was given and not what was written.
    write_binary(out, file.offset_field.value_or(r.offset));
    write_binary(out, file.stored_size_field.value_or(static_cast<std::uint32_t>(r.stored.size())));
    write_binary(out, file.size_field.value_or(static_cast<std::uint32_t>(file.content.size())));
    if (version >= 0) write_binary(out, std::uint32_t{file.compress ? 1u : 0u});
    if (version > 0)
      for (unsigned char byte : sha512(r.stored)) write_binary(out, byte);
  }
  // These last two numbers let a reader find the index from the archive's end: its position
  // relative to the base, then the base.
  write_binary(out, static_cast<std::int32_t>(index_position - layout.base));
  write_binary(out, layout.base);
  return out.str();
}

namespace {

void check_name(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("empty archive entry name");
  if (name.front() == '/') throw std::invalid_argument("archive entry name starts with '/': " + name);
  std::size_t start = 0;
  // Including the end position catches a trailing slash: for "a/" the second round starts at 2,
  // the name's size, and finds an empty component.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view component(name.data() + start, end - start);
    if (component.empty() || component == "..")
      throw std::invalid_argument("archive entry name with an empty or '..' component: " + name);
    start = end + 1;
  }
}

// Every position the index holds must stay below 2^32 and every size fit
// its u32 field.
void check_total_size(const std::vector<archive_entry>& entries) {
  std::uint64_t total = 24;  // header and trailer
  // Counts the content uncompressed, which is never less than what is stored, because compression
  // is used only where it saves bytes. The 64-bit sum does not wrap at the limit it is compared
  // with.
  for (const archive_entry& e : entries) total += e.content.size() + e.name.size() + 4 + 16 + 64;
  if (total > std::numeric_limits<std::uint32_t>::max())
    throw std::invalid_argument("archive larger than 4 GiB");
}

}  // namespace

std::string write_res_archive(std::vector<archive_entry> entries, archive_form form) {
  // Sorting puts equal names side by side, which the duplicate test below relies on, and makes the
  // output independent of the order given.
  std::sort(entries.begin(), entries.end(), [](const archive_entry& a, const archive_entry& b) { return a.name < b.name; });
  for (std::size_t i = 0; i < entries.size(); ++i) {
    check_name(entries[i].name);
    if (i > 0 && entries[i].name == entries[i - 1].name)
      throw std::invalid_argument("duplicate archive entry name: " + entries[i].name);
  }
  check_total_size(entries);

  std::vector<packed_file> files;
  files.reserve(entries.size());
  for (archive_entry& e : entries) {
    std::string xz = form == archive_form::current ? lzma_compress(e.content) : std::string();
    // A tie stays uncompressed. This has to be settled before the next line moves the content
    // away.
    const bool compress = form == archive_form::current && xz.size() < e.content.size();
    files.emplace_back(std::move(e.name), std::move(e.content), compress);
    // Handing over the finished bytes spares the packer a second compression.
    if (compress) files.back().stored_bytes = std::move(xz);
  }
  pack_layout layout;
  // For another form the version stays empty, and the packer writes neither flags nor hashes.
  if (form == archive_form::current) layout.version = 1;
  return pack_res_archive(files, layout);
}

}  // namespace corvane::content
