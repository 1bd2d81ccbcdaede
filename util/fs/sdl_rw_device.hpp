// A seekable Boost.Iostreams device over an SDL file stream, so host files
// opened through SDL (which takes UTF-8 names) serve as standard stream
// buffers. Copies share the stream; the last one closes it.
#pragma once

#include <SDL_rwops.h>

#include <ios>
#include <memory>

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>

namespace corvane::fs {

class sdl_rw_device {
 public:
  using char_type = char;
  using category = boost::iostreams::seekable_device_tag;

  // Takes over `rwops`; a null pointer gives a device that reads nothing and
  // fails every write.
  explicit sdl_rw_device(SDL_RWops* rwops);

  // -1 at the end of the data. A failure of the stream itself throws
  // corvane::error, so a broken read never passes for a short file.
  std::streamsize read(char* buffer, std::streamsize count);
  // Standard-C files are flushed after every write, so what was written is
  // in the host file even while the buffer lives.
  std::streamsize write(const char* bytes, std::streamsize count);
  std::streampos seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction);

 private:
  std::shared_ptr<SDL_RWops> rwops;
};

}  // namespace corvane::fs
