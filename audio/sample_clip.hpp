// A sound decoded whole into memory; sources copy out of it, so playing it
// costs no decoding on the audio thread.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/clip.hpp"

namespace corvane::audio {

class sample_clip final : public clip {
 public:
  // Takes the source over and decodes it whole; null gives an empty clip.
  explicit sample_clip(source* src);
  explicit sample_clip(const clip_ptr& other);

  source* make_source() const override;

  // Interleaved left/right; never changes after construction.
  const std::vector<std::int16_t> samples;

 private:
  static std::vector<std::int16_t> decode(source* src);
};

clip_ptr make_sample_clip(source* src);
source* make_source(const clip_ptr& clip);

}  // namespace corvane::audio
