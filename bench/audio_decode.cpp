// Decoding a 60 s Opus file through our source against a bare opusfile loop
// and against opusdec; rendering 60 s of a module through our source against
// openmpt123 writing the same 16-bit 48 kHz stereo.
#include <benchmark/benchmark.h>
#include <opusfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "audio/loader.hpp"
#include "support/compare_main.hpp"
#include "support/sound_fixtures.hpp"

extern char** environ;

namespace {

using namespace corvane::audio;

constexpr std::int64_t sixty_seconds = 60LL * 48000 * 2;

const std::string& opus_file() {
  static const std::string data = testing::encode_opus(testing::wav_tone(60.0, 440.0, 2));
  return data;
}

std::filesystem::path scratch_file(const std::string& name, const std::string& bytes) {
  const auto path = std::filesystem::temp_directory_path() / ("corvane-bench-" + std::to_string(getpid()) + name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

bool run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ours_opus_60s(benchmark::State& state) {
  opus_file();  // encode before timing
  std::vector<std::int16_t> buffer(16384);
  for (auto _ : state) {
    std::unique_ptr<source> src(load(opus_file(), "opus"));
    while (src->read(buffer.data(), 16384) > 0) {
    }
  }
}

void BM_peer_opus_60s__opusfile(benchmark::State& state) {
  opus_file();
  std::vector<opus_int16> buffer(16384);
  for (auto _ : state) {
    int error = 0;
    OggOpusFile* file = op_open_memory(reinterpret_cast<const unsigned char*>(opus_file().data()), opus_file().size(), &error);
    while (op_read_stereo(file, buffer.data(), 16384) > 0) {
    }
    op_free(file);
  }
}

void BM_peer_opus_60s__opusdec(benchmark::State& state) {
  const auto in = scratch_file(".opus", opus_file());
  const auto out = in.string() + ".wav";
  for (auto _ : state) {
    if (!run({"opusdec", "--quiet", in.string(), out})) state.SkipWithError("opusdec failed");
  }
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}

void BM_ours_module_60s(benchmark::State& state) {
  std::vector<std::int16_t> buffer(16384);
  for (auto _ : state) {
    std::unique_ptr<source> src(load(testing::square_wave_module(), "module"));
    for (std::int64_t done = 0; done < sixty_seconds; done += 16384) src->read(buffer.data(), 16384);
  }
}

void BM_peer_module_60s__openmpt123(benchmark::State& state) {
  const auto in = scratch_file(".mod", testing::square_wave_module());
  const auto out = in.string() + ".raw";
  for (auto _ : state) {
    if (!run({"openmpt123", "--quiet", "--batch", "--no-float", "--samplerate", "48000", "--channels", "2",
              "--repeat", "-1", "--end-time", "60", "--force", "-o", out, in.string()}))
      state.SkipWithError("openmpt123 failed");
  }
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}

BENCHMARK(BM_ours_opus_60s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_opus_60s__opusfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_opus_60s__opusdec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_module_60s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_module_60s__openmpt123)->Unit(benchmark::kMillisecond);

}  // namespace

CORVANE_BENCHMARK_COMPARE_MAIN()
