// Writing and reading 100,000 records of 10 fields in the binary "tvrs" form,
// against Boost.Serialization's binary archive over the same records. Also
// prints the size of each stream and their ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "core/serialization/tvrs_decoder.hpp"
#include "core/serialization/tvrs_encoder.hpp"
#include "support/compare_main.hpp"

namespace {

using namespace corvane;
using namespace corvane::serialization_detail;

// Both sides work on this many records; it sizes the vector that records() fills, and the peer's
// list is copied from that one.
constexpr int record_count = 100'000;

// A field added here must also go into peer_record, the generator, the copy in peer_records(),
// write_ours, read_ours and the comparison in main, since each of them names the fields one by
// one.
struct record {
  std::int32_t id = 0;
  std::int64_t timestamp = 0;
  std::uint32_t flags = 0;
  std::int16_t level = 0;
  bool alive = false;
  double x = 0;
  double y = 0;
  double speed = 0;
  // Names repeat as in a game's saved objects; `kind` even more so.
  qstring name;
  qstring kind;
};

// The peer's copy of the same records, with the strings it serializes.
struct peer_record {
  std::int32_t id = 0;
  std::int64_t timestamp = 0;
  std::uint32_t flags = 0;
  std::int16_t level = 0;
  bool alive = false;
  double x = 0;
  double y = 0;
  double speed = 0;
  std::string name;
  std::string kind;

  template <typename Archive>
  void serialize(Archive& archive, unsigned /*version*/) {
    // Boost's & writes on an output archive and reads on an input archive, so this one list fixes
    // the field order for both directions.
    archive & id & timestamp & flags & level & alive & x & y & speed & name & kind;
  }
};

const std::vector<record>& records() {
  // Built on the first call and kept until exit. main makes that call before any benchmark runs,
  // so generating the data is never timed.
  static const std::vector<record> data = [] {
    // The fixed seed gives the same records in every run. The fields draw from one sequence, so
    // adding, dropping or moving a draw changes the values that follow it.
    std::mt19937_64 random(77);
    const char* const kinds[] = {"monster", "missile", "particle", "door", "item", "player", "corpse", "cloud"};
    std::vector<record> result(record_count);
    for (int i = 0; i < record_count; ++i) {
      record& r = result[static_cast<std::size_t>(i)];
      r.id = i;
      // About 1.7 * 10^12, too large for 32 bits, so the field exercises the 64-bit path of both
      // formats.
      r.timestamp = 1'700'000'000'000 + static_cast<std::int64_t>(random() % 100'000'000);
      r.flags = static_cast<std::uint32_t>(random() & 0xFFFF);
      r.level = static_cast<std::int16_t>(random() % 60);
      r.alive = random() % 4 != 0;
      // Positions in quarter pixels, speeds in simple fractions: the values
      // a game state holds.
      r.x = static_cast<double>(random() % 40'000) / 4;
      r.y = static_cast<double>(random() % 40'000) / 4;
      r.speed = static_cast<double>(random() % 512) / 16;
      // At most 500 distinct names over 100,000 records, so each one recurs about 200 times.
      r.name = qstring::intern("object_" + std::to_string(random() % 500));
      // The 8 must equal the number of entries in kinds; a larger modulus would read past the
      // array.
      r.kind = kinds[random() % 8];
    }
    return result;
  }();
  return data;
}

const std::vector<peer_record>& peer_records() {
  static const std::vector<peer_record> data = [] {
    std::vector<peer_record> result;
    for (const record& r : records())
      result.push_back({r.id, r.timestamp, r.flags, r.level, r.alive, r.x, r.y, r.speed, r.name.str(), r.kind.str()});
    return result;
  }();
  return data;
}

std::string write_ours(const std::vector<record>& data) {
  tvrs_encoder out("records");
  // The count goes first because read_ours sizes its vector from it before reading any field.
  out.write_uint(data.size());
  for (const record& r : data) {
    out.write_int(r.id);
    out.write_int(r.timestamp);
    out.write_uint(r.flags);
    out.write_int(r.level);
    out.write_bool(r.alive);
    out.write_float(r.x);
    out.write_float(r.y);
    out.write_float(r.speed);
    out.write_string(r.name);
    out.write_string(r.kind);
  }
  out.end();
  return out.str();
}

std::vector<record> read_ours(const std::string& bytes) {
  // The name "records" is the one write_ours gives its encoder; change the two together.
  tvrs_decoder in(bytes, "records", "bench");
  std::vector<record> data(in.read_uint());
  for (record& r : data) {
    // The reads mirror the writes in order and in kind, signed with signed and unsigned with
    // unsigned. The narrowing casts lose nothing, because each value was written from a field of
    // the same width.
    r.id = static_cast<std::int32_t>(in.read_int());
    r.timestamp = in.read_int();
    r.flags = static_cast<std::uint32_t>(in.read_uint());
    r.level = static_cast<std::int16_t>(in.read_int());
    r.alive = in.read_bool();
    r.x = in.read_float();
    r.y = in.read_float();
    r.speed = in.read_float();
    r.name = in.read_string();
    r.kind = in.read_string();
  }
  in.end();
  return data;
}

std::string write_peer(const std::vector<peer_record>& data) {
  std::ostringstream stream;
  {
    // The inner scope destroys the archive before the stream's contents are taken, so its
    // destructor has finished with the stream by then.
    boost::archive::binary_oarchive archive(stream);
    archive << data;
  }
  return stream.str();
}

std::vector<peer_record> read_peer(const std::string& bytes) {
  std::istringstream stream(bytes);
  boost::archive::binary_iarchive archive(stream);
  std::vector<peer_record> data;
  archive >> data;
  return data;
}

// Writes the records in every iteration; reports the stream's size.
template <typename Records, typename Write>
void time_write(benchmark::State& state, const Records& data, Write write) {
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string bytes = write(data);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

// Reads back, in every iteration, the stream written once beforehand.
template <typename Records, typename Write, typename Read>
void time_read(benchmark::State& state, const Records& data, Write write, Read read) {
  const std::string bytes = write(data);
  for (auto _ : state) {
    // The result is destroyed at the end of each pass, so freeing the records and their strings
    // counts in the time on both sides.
    const auto back = read(bytes);
    benchmark::DoNotOptimize(back.data());
  }
}

void BM_ours_write(benchmark::State& state) { time_write(state, records(), write_ours); }
void BM_peer_write(benchmark::State& state) { time_write(state, peer_records(), write_peer); }
void BM_ours_read(benchmark::State& state) { time_read(state, records(), write_ours, read_ours); }
void BM_peer_read(benchmark::State& state) { time_read(state, peer_records(), write_peer, read_peer); }

BENCHMARK(BM_ours_write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_read)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Both sides must do the whole work: each reads back what it wrote, and
  // both must give back the same records.
  const std::vector<record> back = read_ours(write_ours(records()));
  const std::vector<peer_record> peer_back = read_peer(write_peer(peer_records()));
  // Equal sizes are established first; otherwise indexing peer_back and records() with i could run
  // past their ends.
  bool same = back.size() == records().size() && peer_back.size() == back.size();
  for (std::size_t i = 0; same && i < back.size(); ++i) {
    const record& r = back[i];
    const peer_record& p = peer_back[i];
    // Doubles are compared with == and no tolerance, so any precision lost in either stream counts
    // as a difference. The loop condition tests same, so the first mismatch ends the loop.
    same = r.id == p.id && r.timestamp == p.timestamp && r.flags == p.flags && r.level == p.level &&
           r.alive == p.alive && r.x == p.x && r.y == p.y && r.speed == p.speed && r.name.str() == p.name &&
           r.kind.str() == p.kind && r.x == records()[i].x && r.name == records()[i].name;
  }
  if (!same) {
    std::fprintf(stderr, "round trips differ\n");
    return 1;
  }
  const std::size_t ours = write_ours(records()).size();
  const std::size_t peer = write_peer(peer_records()).size();
  // A ratio above 1 means our stream is the smaller: 6 MB against 3 MB would print 2.00.
  std::printf("stream size: ours %zu bytes, peer %zu bytes, peer / ours %.2f\n\n", ours, peer,
              static_cast<double>(peer) / static_cast<double>(ours));
  return corvane::bench::compare_main(argc, argv);
}
