// Decoding a 60 s Opus file through our source against a bare opusfile
// op_read_stereo loop, and rendering 60 s of a module through our source
// against a bare libopenmpt read_interleaved_stereo loop with the same
// settings (48 kHz, endless repeat, libopenmpt's defaults otherwise). Both
// sides read in requests of 16,384 samples, as the mixer does, and make
// their decoder inside the timed loop. Before timing, each pair must
// produce the same samples (the module's within its dither).
#include <benchmark/benchmark.h>
#include <opusfile.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <libopenmpt/libopenmpt.hpp>
#include <map>
#include <memory>
#include <vector>

#include "audio/loader.hpp"
#include "support/compare_main.hpp"
#include "tools/content/sound_writers.hpp"

namespace {

using namespace corvane::audio;

constexpr std::int64_t request = 16384;
constexpr std::int64_t sixty_seconds = 60LL * 48000 * 2;

const std::string& opus_file() {
  static const std::string data = corvane::content::encode_opus(corvane::content::wav_tone(60.0, 440.0, 2));
  return data;
}

const std::string& module_file() {
  static const std::string data = corvane::content::square_wave_module();
  return data;
}

// Every sample of the file when `keep`, else only the count (the timed form
// decodes into one reused buffer).
std::int64_t decode_opus_ours(std::vector<std::int16_t>* keep) {
  std::vector<std::int16_t> buffer(request);
  std::unique_ptr<source> src(load(opus_file(), "opus"));
  std::int64_t total = 0;
  for (std::int64_t n; (n = src->read(buffer.data(), request)) > 0; total += n)
    if (keep) keep->insert(keep->end(), buffer.begin(), buffer.begin() + n);
  return total;
}

std::int64_t decode_opus_peer(std::vector<std::int16_t>* keep) {
  std::vector<opus_int16> buffer(request);
  int error = 0;
  OggOpusFile* file =
      op_open_memory(reinterpret_cast<const unsigned char*>(opus_file().data()), opus_file().size(), &error);
  if (!file) return -1;
  std::int64_t total = 0;
  for (int frames; (frames = op_read_stereo(file, buffer.data(), request)) > 0; total += 2 * frames)
    if (keep) keep->insert(keep->end(), buffer.begin(), buffer.begin() + 2 * frames);
  op_free(file);
  return total;
}

std::int64_t render_module_ours(std::vector<std::int16_t>* keep) {
  std::vector<std::int16_t> buffer(request);
  std::unique_ptr<source> src(load(module_file(), "module"));
  std::int64_t total = 0;
  while (total < sixty_seconds) {
    const std::int64_t n = src->read(buffer.data(), request);
    if (n <= 0) break;
    if (keep) keep->insert(keep->end(), buffer.begin(), buffer.begin() + n);
    total += n;
  }
  return total;
}

std::int64_t render_module_peer(std::vector<std::int16_t>* keep) {
  std::vector<std::int16_t> buffer(request);
  openmpt::module module(module_file().data(), module_file().size(), std::clog, std::map<std::string, std::string>{});
  module.set_repeat_count(-1);
  std::int64_t total = 0;
  while (total < sixty_seconds) {
    const auto frames = static_cast<std::int64_t>(module.read_interleaved_stereo(48000, request / 2, buffer.data()));
    if (frames <= 0) break;
    if (keep) keep->insert(keep->end(), buffer.begin(), buffer.begin() + 2 * frames);
    total += 2 * frames;
  }
  return total;
}

void time_decoding(benchmark::State& state, std::int64_t (*decode)(std::vector<std::int16_t>*)) {
  std::int64_t samples = 0;
  for (auto _ : state) benchmark::DoNotOptimize(samples = decode(nullptr));
  state.SetItemsProcessed(state.iterations() * samples);
}

void BM_ours_opus_60s(benchmark::State& state) { time_decoding(state, decode_opus_ours); }
void BM_peer_opus_60s__op_read_stereo(benchmark::State& state) { time_decoding(state, decode_opus_peer); }
void BM_ours_module_60s(benchmark::State& state) { time_decoding(state, render_module_ours); }
void BM_peer_module_60s__read_interleaved_stereo(benchmark::State& state) {
  time_decoding(state, render_module_peer);
}

// Seven repetitions each, interleaved, compared by their medians: the two
// sides of a pair differ by a few per cent at most, less than one run's
// swing on a shared machine.
BENCHMARK(BM_ours_opus_60s)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_peer_opus_60s__op_read_stereo)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_ours_module_60s)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_peer_module_60s__read_interleaved_stereo)->Unit(benchmark::kMillisecond)->Repetitions(7);

// `tolerance` is the largest difference allowed between two samples.
bool same_samples(const char* what, std::int64_t (*ours)(std::vector<std::int16_t>*),
                  std::int64_t (*peer)(std::vector<std::int16_t>*), int tolerance) {
  std::vector<std::int16_t> our_samples, peer_samples;
  const std::int64_t our_count = ours(&our_samples), peer_count = peer(&peer_samples);
  bool same = our_count > 0 && our_count == peer_count && our_samples.size() == peer_samples.size();
  for (std::size_t i = 0; same && i < our_samples.size(); ++i)
    same = std::abs(our_samples[i] - peer_samples[i]) <= tolerance;
  if (!same)
    std::fprintf(stderr, "%s: the two sides decode different samples (%lld and %lld)\n", what,
                 static_cast<long long>(our_count), static_cast<long long>(peer_count));
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (opus_file().empty()) {
    std::fprintf(stderr, "opusenc could not make the Opus file\n");
    return 1;
  }
  // libopenmpt dithers its 16-bit output with noise seeded per module, so
  // two renders of one module differ by up to one step either way.
  if (!same_samples("opus", decode_opus_ours, decode_opus_peer, 0) ||
      !same_samples("module", render_module_ours, render_module_peer, 2))
    return 1;
  // Both sides decode on this thread alone: CPU time is the steadier measure.
  return corvane::bench::compare_main(
      argc, argv, {.cpu_time = true, .interleave = true, .targets = {{"opus_60s", 0.95}, {"module_60s", 0.95}}});
}
