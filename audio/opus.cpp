/*
 * Plays Ogg Opus bytes from memory through opusfile. A clip owns a copy of the bytes; each source
 * holds a reference to the clip and a decoder of its own, so several sources can play one clip at
 * different positions. Lengths, counts and positions are in single samples, while opusfile counts
 * stereo frames, hence the factors of two.
 */
#include "audio/opus.hpp"

#include <opusfile.h>

#include <algorithm>

#include "util/exception.hpp"
#include "util/log.hpp"
#include "util/log_format.hpp"

namespace corvane::audio {

namespace {

class opus_clip final : public clip {
 public:
  explicit opus_clip(const std::string& data_) : data(data_) {}
  source* make_source() const override;

  // Decoders read these bytes in place: never modified after construction.
  const std::string data;
};

class opus_source final : public source {
 public:
  // The parameter is empty after the move, so the body uses the member. A throw from here skips
  // the destructor, so the length check below has to free the decoder itself.
  explicit opus_source(boost::intrusive_ptr<const opus_clip> clip_) : clip(std::move(clip_)) {
    int error = 0;
    file = op_open_memory(reinterpret_cast<const unsigned char*>(clip->data.data()), clip->data.size(), &error);
    if (file == nullptr) {
      log_opus_error(error);
      BOOST_THROW_EXCEPTION(data_error("Not an opus file."));
    }
    // Link -1 asks for the whole file. One second gives 48000 frames, stored below as 96000
    // samples; a total of 0 is refused too, with nothing logged.
    const ogg_int64_t total = op_pcm_total(file, -1);
    if (total <= 0) {
      op_free(file);
      log_opus_error(static_cast<int>(total));
      BOOST_THROW_EXCEPTION(data_error("Cannot get number of samples."));
    }
    length_ = total * 2;
  }

  // Runs before the clip reference is released, so the bytes outlive the decoder.
  ~opus_source() override { op_free(file); }

  // A negative count becomes a huge unsigned one and asks for the rest: with 100 samples left,
  // both -1 and 500 request 100.
  std::int64_t read(std::int16_t* buffer, std::int64_t count) override {
    const auto length = static_cast<std::uint64_t>(length_);
    if (static_cast<std::uint64_t>(position_) >= length) return 0;
    std::uint64_t remaining = std::min(static_cast<std::uint64_t>(count), length - static_cast<std::uint64_t>(position_));
    std::int64_t produced = 0;
    while (remaining != 0) {
      // One call may return less than asked for, so the loop goes on. If 960 frames come back for
      // a request of 16384, n is 1920 and 14464 samples remain.
      const int frames = op_read_stereo(file, buffer + produced, static_cast<int>(std::min<std::uint64_t>(remaining, 0x7fffffff)));
      // Whatever was decoded before the stop is still delivered.
      if (frames <= 0) {
        log_opus_error(frames);
        at_end_ = true;
        return produced;
      }
      const std::int64_t n = 2 * std::int64_t{frames};
      position_ += n;
      remaining -= static_cast<std::uint64_t>(n);
      produced += n;
    }
    if (position_ >= length_) at_end_ = true;
    return produced;
  }

  // A negative position is huge when unsigned, so it lands at the end as well. The decoder can
  // stay where it is then, because read returns 0 before touching it.
  void seek(std::int64_t position) override {
    if (static_cast<std::uint64_t>(position) >= static_cast<std::uint64_t>(length_)) {
      position_ = length_;
      at_end_ = true;
      return;
    }
    const int result = op_pcm_seek(file, position / 2);
    if (result != 0) log_opus_error(result);
    position_ = position;
  }

 private:
  boost::intrusive_ptr<const opus_clip> clip;
  OggOpusFile* file = nullptr;
};

source* opus_clip::make_source() const { return new opus_source(boost::intrusive_ptr<const opus_clip>(this)); }

// Null for a code without a text; log_opus_error then prints the number.
const char* opus_error_text(int code) {
  switch (code) {
    case OP_FALSE: return "OP_FALSE: A request did not succeed.";
    case OP_EOF: return "OP_EOF: End of file.";
    case OP_HOLE: return "OP_HOLE: There was a hole in the page sequence numbers (e.g., a page was corrupt or missing).";
    case OP_EREAD: return "OP_EREAD: An underlying read, seek, or tell operation failed when it should have succeeded.";
    case OP_EFAULT:
      return "OP_EFAULT: A NULL pointer was passed where one was unexpected, or an internal memory allocation failed, "
             "or an internal library error was encountered.";
    case OP_EIMPL: return "OP_EIMPL: The stream used a feature that is not implemented, such as an unsupported channel family.";
    case OP_EINVAL: return "OP_EINVAL: One or more parameters to a function were invalid.";
    case OP_ENOTFORMAT:
      return "OP_ENOTFORMAT: A purported Ogg Opus stream did not begin with an Ogg page, a purported header packet did "
             "not start with one of the required strings, \"OpusHead\" or \"OpusTags\", or a link in a chained file "
             "was encountered that did not contain any logical Opus streams.";
    case OP_EBADHEADER:
      return "OP_EBADHEADER: A required header packet was not properly formatted, contained illegal values, or was "
             "missing altogether.";
    case OP_EVERSION: return "OP_EVERSION: The ID header contained an unrecognized version number.";
    case OP_ENOTAUDIO: return "OP_ENOTAUDIO.";
    case OP_EBADPACKET: return "OP_EBADPACKET: An audio packet failed to decode properly.";
    case OP_EBADLINK:
      return "OP_EBADLINK: We failed to find data we had seen before, or the bitstream structure was sufficiently "
             "malformed that seeking to the target destination was impossible.";
    case OP_ENOSEEK: return "OP_ENOSEEK: An operation that requires seeking was requested on an unseekable stream.";
    case OP_EBADTIMESTAMP:
      return "OP_EBADTIMESTAMP: The first or last granule position of a link failed basic validity checks.";
    default: return nullptr;
  }
}

}  // namespace

void log_opus_error(int code) {
  if (code == 0) return;
  if (const char* text = opus_error_text(code))
    log(log_error, text);
  else
    log_format(log_error, "Unrecognized Opus error code: %s.", code);
}

clip_ptr make_opus_clip(const std::string& data) { return clip_ptr(new opus_clip(data)); }

// The temporary clip reference ends with this statement; the source's own one keeps the clip
// alive.
source* make_opus_source(const std::string& data) { return make_opus_clip(data)->make_source(); }

}  // namespace corvane::audio
