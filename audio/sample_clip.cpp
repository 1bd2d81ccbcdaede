/*
 * Decodes a source into one sample vector and plays it back by copying. The decoding happens while
 * the clip is constructed; afterwards the vector is only read, so many sources can share it, each
 * with its own position and a reference that keeps the clip alive.
 */
#include "audio/sample_clip.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "util/exception.hpp"

namespace corvane::audio {

namespace {

class sample_source final : public source {
 public:
  explicit sample_source(boost::intrusive_ptr<const sample_clip> clip_) : clip(std::move(clip_)) {
    length_ = static_cast<std::int64_t>(clip->samples.size());
  }

  std::int64_t read(std::int16_t* buffer, std::int64_t count) override {
    // Unsigned comparisons: a negative position is past the end, a negative
    // count asks for the rest.
    const auto length = static_cast<std::uint64_t>(length_);
    const auto position = static_cast<std::uint64_t>(position_);
    if (position >= length) return 0;
    const std::uint64_t n = std::min(static_cast<std::uint64_t>(count), length - position);
    std::memcpy(buffer, clip->samples.data() + position, n * sizeof(std::int16_t));
    position_ += static_cast<std::int64_t>(n);
    if (position_ == length_) at_end_ = true;
    return static_cast<std::int64_t>(n);
  }

 private:
  boost::intrusive_ptr<const sample_clip> clip;
};

}  // namespace

// Owns raw from the first line on, so it is freed on every way out, including the throw for an
// endless source such as a module, whose length is -1.
std::vector<std::int16_t> sample_clip::decode(source* raw) {
  std::unique_ptr<source> src(raw);
  std::vector<std::int16_t> samples;
  if (!src) return samples;
  const std::int64_t n = src->length();
  if (n < 0) BOOST_THROW_EXCEPTION(data_error("Cannot decode a sound of unknown length into memory."));
  samples.resize(static_cast<std::size_t>(n));
  if (n != 0) {
    // A single read has to deliver everything. A shorter result cuts the vector: 900 of 1000
    // leaves 900 samples, and a negative one leaves none.
    const std::int64_t got = src->read(samples.data(), n);
    samples.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(got, 0, n)));
  }
  return samples;
}

sample_clip::sample_clip(source* src) : samples(decode(src)) {}

sample_clip::sample_clip(const clip_ptr& other) : samples(decode(other->make_source())) {}

source* sample_clip::make_source() const {
  return new sample_source(boost::intrusive_ptr<const sample_clip>(this));
}

clip_ptr make_sample_clip(source* src) { return clip_ptr(new sample_clip(src)); }

source* make_source(const clip_ptr& clip) { return clip->make_source(); }

}  // namespace corvane::audio
