/*
 * Builds RIFF data in memory, using a stack of offsets for chunks whose size is not yet known.
 * Starting a chunk writes its id and a zero size and pushes the size field's offset; end_chunk
 * pops it and seeks back to fill it in. The constructor opens the outermost chunk, so it needs an
 * end_chunk too, after all the others.
 */
#include "util/riff_writer.hpp"

#include <stdexcept>

#include "util/binary_io.hpp"
#include "util/exception.hpp"

namespace corvane {

namespace {

std::uint32_t offset_of(std::ostream& out) { return static_cast<std::uint32_t>(out.tellp()); }

constexpr std::uint32_t riff_id = 0x46464952;  // "RIFF"
constexpr std::uint32_t list_id = 0x5453494c;  // "LIST"

}  // namespace

std::uint32_t riff_writer::fourcc(const qstring& name) {
  std::uint32_t code = 0;
  // The first byte takes the lowest bits, so "RIFF" gives 0x46464952. The unsigned cast keeps
  // bytes above 127 from sign-extending over the others.
  for (std::size_t i = 0; i < 4 && i < name.size(); ++i)
    code |= std::uint32_t(static_cast<unsigned char>(name[i])) << (8 * i);
  return code;
}

riff_writer::riff_writer(std::uint32_t form_type) {
  begin(riff_id);
  write_binary(out, form_type);
}

void riff_writer::begin(std::uint32_t id) {
  write_binary(out, id);
  open_chunks.push_back(offset_of(out));
  write_binary(out, std::uint32_t{0});
}

void riff_writer::begin_list(std::uint32_t list_type) {
  begin(list_id);
  write_binary(out, list_type);
}

std::ostream& riff_writer::begin_chunk(std::uint32_t chunk_id) {
  begin(chunk_id);
  return out;
}

void riff_writer::end_chunk() {
  if (open_chunks.empty()) BOOST_THROW_EXCEPTION(std::logic_error("riff_writer: no open chunk to end"));
  const std::uint32_t end = offset_of(out);
  const std::uint32_t size_field = open_chunks.back();
  out.seekp(size_field);
  // The size leaves out the id and the size field itself: a field at offset 4 and an end at 20
  // give 12.
  write_binary(out, end - size_field - 4);
  out.seekp(end);
  open_chunks.pop_back();
  // The pad byte keeps the next chunk on an even offset. This chunk's size excludes it, but an
  // enclosing chunk, measured later, counts it.
  if (end % 2 != 0) out.put('\0');
}

}  // namespace corvane
