// Writes 2,000 files of 64 KiB through a directory archive until flush
// returns, against a synchronous loop doing the same ".new" -> ".bak" ->
// rename protocol with plain file streams. The files are rewritten on every
// iteration, so both sides keep a backup each time. Before timing, both
// sides write the same files once and must leave the same bytes behind.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/compare_main.hpp"
#include "support/temp_folder.hpp"
#include "util/fs/dir_archive.hpp"
#include "util/platform/null_console.hpp"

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

// The peer's protocol, synchronously, into `folder`.
void write_peer(const boost::filesystem::path& folder, const std::vector<std::string>& names,
                const std::string& content) {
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

void BM_peer_write_files(benchmark::State& state) {
  corvane::testing::temp_folder folder;
  const std::vector<std::string> names = file_names();
  const std::string content(file_size, 'w');
  boost::filesystem::create_directories(folder / "saves");
  for (auto _ : state) write_peer(folder.path(), names, content);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * file_count * file_size);
}

// Both sides write every file twice into a folder of their own; the files
// and their backups must hold the same bytes.
bool same_output() {
  corvane::testing::temp_folder ours_folder, peer_folder;
  const std::vector<std::string> names = file_names();
  const std::string content(file_size, 'w');
  {
    corvane::fs::dir_archive archive(ours_folder.path().string());
    for (int round = 0; round < 2; ++round) {
      for (const std::string& name : names) archive.write(name, content);
      archive.flush();
    }
  }
  boost::filesystem::create_directories(peer_folder / "saves");
  for (int round = 0; round < 2; ++round) write_peer(peer_folder.path(), names, content);
  auto read = [](const boost::filesystem::path& path) {
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const std::string& name : names)
    for (const char* suffix : {"", ".bak"})
      if (read(ours_folder / (name + suffix)) != content || read(peer_folder / (name + suffix)) != content)
        return false;
  return true;
}

BENCHMARK(BM_ours_write_files)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_peer_write_files)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // The archive logs a line per file written; the peer logs nothing.
  const corvane::platform::null_console quiet;
  if (!same_output()) {
    std::printf("the two sides left different files\n");
    return 1;
  }
  return corvane::bench::compare_main(argc, argv);
}
