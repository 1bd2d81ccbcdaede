// Reads every entry of a version-1 packed archive (xz-compressed, SHA-512
// checked) through res_archive, against a peer that does the same seek, read,
// digest check and decode directly with liblzma and libsodium. Before
// timing, both sides must read the same bytes.
#include <benchmark/benchmark.h>
#include <lzma.h>
#include <sodium.h>

#include <boost/filesystem.hpp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

#include "support/compare_main.hpp"
#include "tools/content/res_archive_writer.hpp"
#include "util/binary_io.hpp"
#include "util/fs/res_archive.hpp"

namespace {

// One archive of 200 entries of 256 KiB is packed into a temporary directory on first use and
// shared by the check and both timed cases. The peer parses the index once, in the fixture, and
// keeps positions, sizes and digests in memory, so its timed loop does only the per-entry work.
// One iteration yields 200 * 262,144 = 52,428,800 decoded bytes.
constexpr int entry_count = 200;
constexpr std::size_t entry_size = 256 * 1024;

// Strings random words together until the text reaches the size, then cuts the overshoot, so the
// last word may be incomplete. The small vocabulary repeats heavily, which gives xz something to
// compress.
std::string text_like(std::mt19937& rng, std::size_t size) {
  static const char* const words[] = {"lantern ", "moss ", "river ", "stone ", "ember\n", "door ",
                                      "heroine ", "the ", "of ", "spell ", "chapter ", "42 "};
  std::string text;
  while (text.size() < size) text += words[rng() % 12];
  text.resize(size);
  return text;
}

struct peer_entry {
  // position counts from the start of the file; stored_size is the length of the compressed bytes
  // there, size the length after decoding.
  std::uint32_t position, stored_size, size;
  unsigned char digest[64];
};

struct fixture {
  fixture() {
    dir = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("bench-res-%%%%-%%%%");
    boost::filesystem::create_directories(dir);
    file_name = (dir / "bench.brindlow").string();
    // The fixed seed gives the same texts on every run.
    std::mt19937 rng(1);
    std::vector<corvane::content::packed_file> files;
    for (int i = 0; i < entry_count; ++i)
      files.emplace_back("data/entry" + std::to_string(i) + ".txt", text_like(rng, entry_size), true);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before read_peer_index opens it.
    std::ofstream(file_name, std::ios::binary) << corvane::content::pack_res_archive(files, {1});
    read_peer_index();
  }
  ~fixture() { boost::filesystem::remove_all(dir); }

  // The peer's own reading of the (version 1, base 0) index.
  void read_peer_index() {
    std::ifstream in(file_name, std::ios::binary);
    // The index offset is the first four of the file's last eight bytes; the index it leads to
    // starts with the entry count.
    in.seekg(-8, std::ios::end);
    std::int32_t index_offset = 0;
    corvane::read_binary(in, index_offset);
    in.seekg(index_offset);
    std::int32_t count = 0;
    corvane::read_binary(in, count);
    for (std::int32_t i = 0; i < count; ++i) {
      std::string name;
      corvane::read_binary(in, name);
      peer_entry e{};
      std::uint32_t compressed = 0;
      corvane::read_binary(in, e.position);
      corvane::read_binary(in, e.stored_size);
      corvane::read_binary(in, e.size);
      // Read only to move the stream on to the digest: read_peer_entry decodes every entry without
      // consulting it.
      corvane::read_binary(in, compressed);
      in.read(reinterpret_cast<char*>(e.digest), 64);
      // names and entries grow in step: same_entries relies on index i meaning the same entry in
      // both.
      names.push_back(name);
      entries.push_back(e);
    }
  }

  boost::filesystem::path dir;
  std::string file_name;
  std::vector<std::string> names;
  std::vector<peer_entry> entries;
};

fixture& shared_fixture() {
  // Built on the first call, which main makes through same_entries, so packing stays out of the
  // timings. The directory is removed when the static is destroyed at exit.
  static fixture f;
  return f;
}

void BM_ours_read_all(benchmark::State& state) {
  fixture& f = shared_fixture();
  corvane::fs::res_archive archive(f.file_name);
  std::string out;
  for (auto _ : state) {
    for (const std::string& name : f.names) {
      archive.read(name, out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * entry_count * entry_size);
}

// The peer's read of one entry: seek, read, digest check, decode.
void read_peer_entry(std::ifstream& in, const peer_entry& e, std::string& stored, std::string& out) {
  stored.resize(e.stored_size);
  in.seekg(e.position);
  in.read(stored.data(), e.stored_size);
  unsigned char digest[64];
  crypto_hash_sha512(digest, reinterpret_cast<const unsigned char*>(stored.data()), stored.size());
  // The digest covers the stored, still compressed bytes, so it is checked before decoding.
  if (std::memcmp(digest, e.digest, 64) != 0) throw std::runtime_error("digest");
  out.resize(e.size);
  // The largest value lifts the decoder's memory limit; it is passed by pointer because liblzma
  // writes the needed amount back when a limit is exceeded.
  std::uint64_t memlimit = UINT64_MAX;
  std::size_t in_pos = 0, out_pos = 0;
  if (lzma_stream_buffer_decode(&memlimit, LZMA_CONCATENATED, nullptr,
                                reinterpret_cast<const std::uint8_t*>(stored.data()), &in_pos, stored.size(),
                                reinterpret_cast<std::uint8_t*>(out.data()), &out_pos, out.size()) != LZMA_OK)
    throw std::runtime_error("lzma");
}

void BM_peer_read_all__liblzma_libsodium(benchmark::State& state) {
  fixture& f = shared_fixture();
  std::ifstream in(f.file_name, std::ios::binary);
  // Both buffers live across iterations, so they keep their capacity from one entry to the next.
  std::string stored, out;
  for (auto _ : state) {
    for (const peer_entry& e : f.entries) {
      read_peer_entry(in, e, stored, out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * entry_count * entry_size);
}

// Every entry must read back as the same bytes on both sides.
bool same_entries() {
  fixture& f = shared_fixture();
  corvane::fs::res_archive archive(f.file_name);
  std::ifstream in(f.file_name, std::ios::binary);
  std::string ours, stored, peer;
  // Without this, an empty index would skip the loop and pass as agreement.
  if (f.names.size() != entry_count) return false;
  for (std::size_t i = 0; i < f.names.size(); ++i) {
    archive.read(f.names[i], ours);
    read_peer_entry(in, f.entries[i], stored, peer);
    // The size test catches both sides returning the same wrong length.
    if (ours != peer || ours.size() != entry_size) return false;
  }
  return true;
}

BENCHMARK(BM_ours_read_all)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_peer_read_all__liblzma_libsodium)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // Must precede the first hash; a repeated initialisation returns 1, so only negative values are
  // failures.
  if (sodium_init() < 0) return 1;
  if (!same_entries()) {
    std::fprintf(stderr, "the two sides read different entries\n");
    return 1;
  }
  // CPU time is steadier than wall time on a shared machine.
  return corvane::bench::compare_main(argc, argv, {.cpu_time = true, .targets = {{"read_all", 0.9}}});
}
