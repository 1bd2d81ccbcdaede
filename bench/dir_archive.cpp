// Writes 2,000 files of 64 KiB through a directory archive until flush
// returns, against a synchronous loop doing the same ".new" -> ".bak" ->
// rename protocol with plain file streams. The files are rewritten on every
// iteration, so both sides keep a backup each time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/compare_main.hpp"
#include "support/temp_folder.hpp"
#include "util/fs/dir_archive.hpp"

namespace {

constexpr int file_count = 2000;
constexpr std::size_t file_size = 64 * 1024;

std::vector<std::string> file_names() {
  std::vector<std::string> names;
  for (int i = 0; i < file_count; ++i) names.push_back("saves/file" + std::to_string(i) + ".dat");
  return names;
}

void BM_ours_write_files(benchmark::State& state) {
  corvane::testing::temp_folder folder;
  corvane::fs::dir_archive archive(folder.path().string());
  const std::vector<std::string> names = file_names();
  const std::string content(file_size, 'w');
  for (auto _ : state) {
    for (const std::string& name : names) archive.write(name, content);
    archive.flush();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * file_count * file_size);
}

void BM_peer_write_files(benchmark::State& state) {
  corvane::testing::temp_folder folder;
  const std::vector<std::string> names = file_names();
  const std::string content(file_size, 'w');
  boost::filesystem::create_directories(folder / "saves");
  for (auto _ : state) {
    for (const std::string& name : names) {
      const std::string target = (folder / name).string();
      const std::string fresh = target + ".new";
      std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
      out.write(content.data(), static_cast<std::streamsize>(content.size()));
      out.close();
      std::rename(target.c_str(), (target + ".bak").c_str());
      std::rename(fresh.c_str(), target.c_str());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * file_count * file_size);
}

BENCHMARK(BM_ours_write_files)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_peer_write_files)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

CORVANE_BENCHMARK_COMPARE_MAIN()
