// One 8,192-sample callback with 1, 8 and 32 streams through our mixer,
// against SDL_MixAudioFormat called once per stream over the same samples.
#include <SDL.h>
#include <benchmark/benchmark.h>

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

void BM_ours_mix(benchmark::State& state) {
  mixer m;
  for (int i = 0; i < state.range(0); ++i) {
    stream_ptr s(new bench_stream(new vector_source(noise())));
    s->set_loop(true);
    s->set_volume(200);
    s->play();
    m.streams.push_back(s);
  }
  std::vector<std::int16_t> out(callback_samples);
  for (auto _ : state) {
    m.mix(out.data(), callback_samples);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * callback_samples);
}

void BM_peer_mix(benchmark::State& state) {
  std::vector<std::int16_t> out(callback_samples);
  std::vector<std::int16_t> chunk(callback_samples);
  std::vector<std::int64_t> positions(static_cast<std::size_t>(state.range(0)), 0);
  const auto& data = noise();
  const int volume = 200 * SDL_MIX_MAXVOLUME / 256;
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0);
    for (auto& position : positions) {
      // The peer also pulls each stream's samples into a scratch buffer.
      if (position + callback_samples > std::ssize(data)) position = 0;
      std::copy_n(data.data() + position, callback_samples, chunk.data());
      position += callback_samples;
      SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(chunk.data()),
                         AUDIO_S16LSB, callback_samples * 2, volume);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * callback_samples);
}

BENCHMARK(BM_ours_mix)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_peer_mix)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

CORVANE_BENCHMARK_COMPARE_MAIN()
