#include "util/lzma.hpp"

#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#include "util/exception.hpp"

namespace corvane {

namespace {

constexpr std::size_t buffer_size = 1024;

// true: the stream is finished; false: go on; anything else throws.
bool handle_lzma_return_code(lzma_ret code) {
  switch (code) {
    case LZMA_OK:
      return false;
    case LZMA_STREAM_END:
      return true;
    case LZMA_UNSUPPORTED_CHECK:
      BOOST_THROW_EXCEPTION(error("Specified integrity check is not supported"));
    case LZMA_MEM_ERROR:
      BOOST_THROW_EXCEPTION(std::bad_alloc());
    case LZMA_FORMAT_ERROR:
      BOOST_THROW_EXCEPTION(data_error("The input is not in the .xz format"));
    case LZMA_OPTIONS_ERROR:
      BOOST_THROW_EXCEPTION(data_error("Unsupported compression options"));
    case LZMA_DATA_ERROR:
      BOOST_THROW_EXCEPTION(data_error("Compressed file is corrupt"));
    case LZMA_BUF_ERROR:
      BOOST_THROW_EXCEPTION(data_error("Compressed file is truncated or otherwise corrupt"));
    default:
      BOOST_THROW_EXCEPTION(error("Unknown error, possibly a bug"));
  }
}

// Owns the coder state so it is ended on every way out.
class coder {
 public:
  coder() = default;
  coder(const coder&) = delete;
  coder& operator=(const coder&) = delete;
  ~coder() { lzma_end(&stream); }

  lzma_stream stream = LZMA_STREAM_INIT;
};

// No string can grow past this, so the bound never stops a decode.
constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

// What run does with output past its `max_size`.
enum class past_the_bound { refuse, cut };

// Feeds the source in 1024-byte steps and collects the output through a
// 1024-byte buffer, so working memory does not grow with the input. Once
// the output passes `max_size` it stops, so a small stream that expands
// without end costs at most that much memory and time: with false, or
// (`cut`) with true and the output's first `max_size` bytes.
bool run(lzma_stream& stream, const std::string& source, std::string& out, std::size_t max_size,
         past_the_bound past = past_the_bound::refuse) {
  // Built apart from `out`, which may be `source` itself, and which an
  // overflow or a failure leaves as it was.
  std::string result;
  std::size_t consumed = 0;
  bool source_failed = false;
  lzma_action action = LZMA_RUN;
  std::uint8_t out_buffer[buffer_size];
  stream.next_out = out_buffer;
  stream.avail_out = buffer_size;
  for (;;) {
    if (stream.avail_in == 0 && !source_failed) {
      const std::size_t n = std::min(buffer_size, source.size() - consumed);
      stream.next_in = reinterpret_cast<const std::uint8_t*>(source.data() + consumed);
      stream.avail_in = n;
      consumed += n;
      // A short read is the end of the source, as it would be for a stream.
      if (n < buffer_size) {
        source_failed = true;
        action = LZMA_FINISH;
      }
    }
    const lzma_ret code = lzma_code(&stream, action);
    if (code == LZMA_STREAM_END || stream.avail_out == 0) {
      result.append(reinterpret_cast<const char*>(out_buffer), buffer_size - stream.avail_out);
      stream.next_out = out_buffer;
      stream.avail_out = buffer_size;
      if (result.size() > max_size) {
        if (past == past_the_bound::refuse) return false;
        result.resize(max_size);
        out = std::move(result);
        return true;
      }
    }
    if (handle_lzma_return_code(code)) {
      out = std::move(result);
      return true;
    }
  }
}

}  // namespace

bool lzma_decompress_at_most(const std::string& in, std::string& out, std::size_t max_size) {
  coder c;
  handle_lzma_return_code(lzma_stream_decoder(&c.stream, UINT64_MAX, LZMA_CONCATENATED));
  return run(c.stream, in, out, max_size);
}

void lzma_decompress_prefix(const std::string& in, std::string& out, std::size_t max_size) {
  coder c;
  handle_lzma_return_code(lzma_stream_decoder(&c.stream, UINT64_MAX, LZMA_CONCATENATED));
  run(c.stream, in, out, max_size, past_the_bound::cut);
}

void lzma_decompress(const std::string& in, std::string& out) { lzma_decompress_at_most(in, out, unlimited); }

std::string lzma_decompress(const std::string& in) {
  std::string out;
  lzma_decompress(in, out);
  return out;
}

void lzma_compress(const std::string& in, std::string& out) {
  coder c;
  handle_lzma_return_code(lzma_easy_encoder(&c.stream, 3, LZMA_CHECK_CRC64));
  run(c.stream, in, out, unlimited);
}

std::string lzma_compress(const std::string& in) {
  std::string out;
  lzma_compress(in, out);
  return out;
}

}  // namespace corvane
