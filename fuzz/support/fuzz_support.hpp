// What every fuzz target shares: the input as bytes or as a stream, and the
// rule that a parser answers bad input with an exception of its own kind,
// never with a crash, an allocation beyond reason or a broken invariant.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <streambuf>
#include <string>

// Present in sanitizer builds; prints "SUMMARY: " and the text.
extern "C" __attribute__((weak)) void __sanitizer_report_error_summary(const char* text);

namespace corvane::fuzzing {

inline std::string input_bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A read-only, seekable stream buffer over bytes the caller keeps alive.
class memory_buffer : public std::streambuf {
 public:
  memory_buffer(const char* data, std::size_t size) {
    char* begin = const_cast<char*>(data);
    setg(begin, begin, begin + size);
  }
  explicit memory_buffer(const std::string& bytes) : memory_buffer(bytes.data(), bytes.size()) {}

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    off_type base = 0;
    if (dir == std::ios_base::cur) base = gptr() - eback();
    if (dir == std::ios_base::end) base = egptr() - eback();
    const off_type target = base + offset;
    if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }
};

// Stops the run with a message: an invariant the target checks is broken.
// The message goes where sanitizer reports go, since stderr itself is closed
// during fuzzing (the parsers' console log).
[[noreturn]] inline void fail(const char* what) {
  const std::string summary = std::string("fuzz check failed: ") + what;
  if (__sanitizer_report_error_summary)
    __sanitizer_report_error_summary(summary.c_str());
  else
    std::fprintf(stderr, "%s\n", summary.c_str());
  std::abort();
}

inline void check(bool condition, const char* what) {
  if (!condition) fail(what);
}

// Runs one parse. Any std::exception is the parser refusing the input, which
// is its right; running out of memory or asking for an impossible length is
// the fault the fuzzer looks for, so those go on to libFuzzer.
template <class Parse>
void expect_refusal_or_success(Parse&& parse) {
  try {
    parse();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::length_error&) {
    throw;
  } catch (const std::exception&) {
  }
}

}  // namespace corvane::fuzzing
