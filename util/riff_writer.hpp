// Writes nested RIFF chunks into memory. Sizes are patched when a chunk is
// ended; until then a chunk's size field holds 0.
#pragma once

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "names/qstring.hpp"

namespace corvane {

class riff_writer {
 public:
  // A four-character code from a name is its first four bytes in the name's
  // own order; a shorter name is padded with zero bytes.
  static std::uint32_t fourcc(const qstring& name);

  explicit riff_writer(std::uint32_t form_type);
  explicit riff_writer(const qstring& form_type) : riff_writer(fourcc(form_type)) {}
  riff_writer(const riff_writer&) = delete;
  riff_writer& operator=(const riff_writer&) = delete;

  void begin_list(std::uint32_t list_type);
  void begin_list(const qstring& list_type) { begin_list(fourcc(list_type)); }
  // Returns the stream the chunk's data goes to.
  std::ostream& begin_chunk(std::uint32_t chunk_id);
  std::ostream& begin_chunk(const qstring& chunk_id) { return begin_chunk(fourcc(chunk_id)); }
  // Closes the innermost open chunk, list or, last, the RIFF header itself.
  void end_chunk();

  std::ostream& stream() { return out; }
  std::string str() const { return buffer.str(); }

 private:
  void begin(std::uint32_t id);

  // Offsets of the size fields of the open chunks, innermost last.
  std::vector<std::uint32_t> open_chunks;
  std::ostringstream buffer;
  std::ostream& out = buffer;
};

}  // namespace corvane
