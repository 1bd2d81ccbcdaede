/*
 * Passes the read, write and seek calls of a Boost.Iostreams device on to an SDL stream,
 * translating SDL's results into what the library expects. The stream is held by a shared pointer
 * with its own closing function. Each call first tests for a null stream and then answers with its
 * failure value.
 */
#include "util/fs/sdl_rw_device.hpp"

#include <SDL_error.h>

#include <cstdio>

#include "util/exception.hpp"

namespace corvane::fs {

namespace {

// The shared pointer runs its deleter even when it was built from a null pointer, hence the test.
void close_rwops(SDL_RWops* rwops) {
  if (rwops) SDL_RWclose(rwops);
}

}  // namespace

sdl_rw_device::sdl_rw_device(SDL_RWops* rwops_) : rwops(rwops_, &close_rwops) {}

std::streamsize sdl_rw_device::read(char* buffer, std::streamsize count) {
  if (!rwops || count <= 0) return -1;
  // SDL answers 0 both at the end and on failure; only a failure sets the
  // (per-thread) error text.
  SDL_ClearError();
  const std::size_t got = SDL_RWread(rwops.get(), buffer, 1, static_cast<std::size_t>(count));
  if (got > 0) return static_cast<std::streamsize>(got);
  const char* message = SDL_GetError();
  if (message && *message) BOOST_THROW_EXCEPTION(corvane::error(std::string("Error reading file: ") + message));
  return -1;
}

std::streamsize sdl_rw_device::write(const char* bytes, std::streamsize count) {
  if (!rwops || count <= 0) return 0;
  const std::size_t written = SDL_RWwrite(rwops.get(), bytes, 1, static_cast<std::size_t>(count));
  // The stdio member of the union is meaningful just for this stream type, so the type is tested
  // before the handle is used.
  if (rwops->type == SDL_RWOPS_STDFILE) std::fflush(rwops->hidden.stdio.fp);
  return static_cast<std::streamsize>(written);
}

// A failed SDL seek gives -1, which is passed on as the failed stream position.
std::streampos sdl_rw_device::seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction) {
  if (!rwops) return -1;
  const int whence = direction == std::ios_base::beg   ? RW_SEEK_SET
                     : direction == std::ios_base::cur ? RW_SEEK_CUR
                                                       : RW_SEEK_END;
  return static_cast<std::streamoff>(SDL_RWseek(rwops.get(), offset, whence));
}

}  // namespace corvane::fs
