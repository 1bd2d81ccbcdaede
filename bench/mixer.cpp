// One 8,192-sample callback with 1, 8 and 32 streams through our mixer,
// against SDL_MixAudioFormat called once per stream over the same samples.
// Before timing, both must mix the same samples within their rounding.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "audio/mixer.hpp"
#include "audio/sample_clip.hpp"
#include "support/compare_main.hpp"

namespace {

using namespace corvane::audio;

constexpr std::int64_t callback_samples = 8192;

class vector_source : public source {
 public:
  explicit vector_source(const std::vector<std::int16_t>& data_) : data(data_) { length_ = std::ssize(data); }
  std::int64_t read(std::int16_t* buffer, std::int64_t count) override {
    const std::int64_t n = std::min(count, length_ - position_);
    std::copy_n(data.data() + position_, n, buffer);
    position_ += n;
    return n;
  }

 private:
  const std::vector<std::int16_t>& data;
};

class bench_stream : public stream {
 public:
  using stream::stream;
  void stop() override {}
  void lock() override {}
  void unlock() override {}
};

const std::vector<std::int16_t>& noise() {
  static const std::vector<std::int16_t> data = [] {
    std::mt19937 rng(5489);
    std::uniform_int_distribution<int> d(-8000, 8000);
    std::vector<std::int16_t> v(1 << 20);
    for (auto& s : v) s = static_cast<std::int16_t>(d(rng));
    return v;
  }();
  return data;
}

// Our mixer with `count` looping streams of the noise at volume 200 of 256.
struct our_mix {
  explicit our_mix(int count) {
    for (int i = 0; i < count; ++i) {
      stream_ptr s(new bench_stream(new vector_source(noise())));
      s->set_loop(true);
      s->set_volume(200);
      s->play();
      m.streams.push_back(s);
    }
  }
  void callback(std::int16_t* out) { m.mix(out, callback_samples); }

  mixer m;
};

// The same streams through SDL_MixAudioFormat, once per stream.
struct peer_mix {
  explicit peer_mix(int count) : positions(static_cast<std::size_t>(count), 0) {}
  void callback(std::int16_t* out) {
    const auto& data = noise();
    std::fill_n(out, callback_samples, 0);
    for (auto& position : positions) {
      // The peer also pulls each stream's samples into a scratch buffer.
      if (position + callback_samples > std::ssize(data)) position = 0;
      std::copy_n(data.data() + position, callback_samples, chunk.data());
      position += callback_samples;
      SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out), reinterpret_cast<const Uint8*>(chunk.data()), AUDIO_S16LSB,
                         callback_samples * 2, volume);
    }
  }

  static constexpr int volume = 200 * SDL_MIX_MAXVOLUME / 256;
  std::vector<std::int16_t> chunk = std::vector<std::int16_t>(callback_samples);
  std::vector<std::int64_t> positions;
};

template <typename Mix>
void time_mixing(benchmark::State& state) {
  Mix mix(static_cast<int>(state.range(0)));
  std::vector<std::int16_t> out(callback_samples);
  for (auto _ : state) {
    mix.callback(out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * callback_samples);
}

void BM_ours_mix(benchmark::State& state) { time_mixing<our_mix>(state); }
void BM_peer_mix(benchmark::State& state) { time_mixing<peer_mix>(state); }

// The first callbacks of both sides must agree. They round differently:
// ours floors each scaled sample (a shift), SDL truncates it towards zero,
// so each stream may move a sample by one step; SDL also saturates at
// -32768 where we stop at -32767. Saturation never widens a difference, so
// a sample may differ by at most the stream count plus one.
bool same_samples() {
  for (const int count : {1, 8, 32}) {
    our_mix ours(count);
    peer_mix peer(count);
    std::vector<std::int16_t> our_out(callback_samples), peer_out(callback_samples);
    for (int callback = 0; callback < 4; ++callback) {
      ours.callback(our_out.data());
      peer.callback(peer_out.data());
      for (std::int64_t i = 0; i < callback_samples; ++i)
        if (std::abs(our_out[i] - peer_out[i]) > count + 1) return false;
    }
  }
  return true;
}

BENCHMARK(BM_ours_mix)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_peer_mix)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

int main(int argc, char** argv) {
  if (!same_samples()) {
    std::fprintf(stderr, "the two sides mix different samples\n");
    return 1;
  }
  return corvane::bench::compare_main(argc, argv);
}
