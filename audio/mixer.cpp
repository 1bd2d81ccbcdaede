#include "audio/mixer.hpp"

#include <algorithm>
#include <cstring>
#include <exception>

#include "util/log.hpp"

namespace corvane::audio {

namespace {

constexpr std::int64_t chunk_samples = 16384;

// One callback runs at a time, so one scratch buffer serves every pass.
std::int16_t scratch[chunk_samples];

// Volumes are clamped to +-65536 so that a sample times a volume always fits
// 32 bits; real volumes lie far inside.
constexpr std::int32_t max_volume = 65536;

std::int32_t clamp_volume(std::int32_t v) { return std::clamp(v, -max_volume, max_volume); }

// The output range is symmetric: -32768 is never produced.
std::int16_t saturate(std::int32_t sum) { return static_cast<std::int16_t>(std::clamp(sum, -32767, 32767)); }

std::int16_t scaled_sum(std::int16_t out, std::int16_t in, std::int32_t volume) {
  return saturate(out + ((in * volume) >> 8));
}

void add_chunk(std::int16_t* out, const std::int16_t* in, std::int64_t n, std::int32_t left, std::int32_t right) {
  left = clamp_volume(left);
  right = clamp_volume(right);
  if (left == right) {
    if (left == 0) return;
    if (left == 256) {
      for (std::int64_t k = 0; k < n; ++k) out[k] = saturate(out[k] + in[k]);
      return;
    }
    for (std::int64_t k = 0; k < n; ++k) out[k] = scaled_sum(out[k], in[k], left);
    return;
  }
  // Even samples of the chunk are left, odd ones right.
  std::int64_t k = 0;
  for (; k + 1 < n; k += 2) {
    out[k] = scaled_sum(out[k], in[k], left);
    out[k + 1] = scaled_sum(out[k + 1], in[k + 1], right);
  }
  if (k < n) out[k] = scaled_sum(out[k], in[k], left);
}

}  // namespace

bool mixer::mix_stream(stream& s, std::int16_t* out, std::int64_t count) noexcept {
  try {
    std::int64_t remaining = count;
    bool rewound = false;
    while (remaining > 0) {
      const std::int64_t request = std::min(remaining, chunk_samples);
      const std::int64_t got = std::min(s.src->read(scratch, request), request);
      if (got <= 0) {
        // A looping source that gives nothing right after its rewind would
        // spin here for ever with the device locked: it is finished.
        if (!s.loop || rewound) return false;
        s.src->seek(0);
        rewound = true;
        continue;
      }
      rewound = false;
      add_chunk(out, scratch, got, s.volume_left, s.volume_right);
      out += got;
      remaining -= got;
    }
    return true;
  } catch (const std::exception& e) {
    try {
      log(log_error, std::string("Audio stream failed and was stopped: ") + e.what());
    } catch (...) {
    }
    return false;
  } catch (...) {
    try {
      log(log_error, "Audio stream failed and was stopped.");
    } catch (...) {
    }
    return false;
  }
}

void mixer::mix(std::int16_t* out, std::int64_t count) noexcept {
  if (count > 0) std::memset(out, 0, static_cast<std::size_t>(count) * sizeof(std::int16_t));
  // The size is read again each round: a stream's source may not add
  // streams, but the list must never be walked past its end.
  for (std::size_t i = 0; i < streams.size(); ++i) {
    stream_ptr& s = streams[i];
    if (!s->paused && !s->finished && count > 0) {
      if (!mix_stream(*s, out, count)) s->finished = true;
    }
    if (s->finished) s.reset();
  }
  streams.erase(std::remove(streams.begin(), streams.end(), nullptr), streams.end());
}

}  // namespace corvane::audio
