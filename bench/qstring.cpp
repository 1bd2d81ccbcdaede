// Interned names against the usual alternatives: interning new texts and
// looking up live ones against std::unordered_set<std::string>, copying
// handles against std::shared_ptr, and a table keyed by names (hashed by
// their stored hash, compared by identity) against one keyed by their texts.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "names/qstring.hpp"
#include "support/compare_main.hpp"

namespace {

constexpr int name_count = 10000;

const std::vector<std::string>& texts() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> result;
    result.reserve(name_count);
    for (int i = 0; i < name_count; ++i) result.push_back("bench_name_" + std::to_string(i * 7919));
    return result;
  }();
  return all;
}

// Makes 10,000 names, new because none of their texts is alive, and drops
// them again: every node is made and then freed.
void intern_and_release(std::vector<corvane::qstring>& names) {
  for (const std::string& text : texts()) names.emplace_back(text);
  names.clear();
}

void BM_ours_intern_new(benchmark::State& state) {
  std::vector<corvane::qstring> names;
  names.reserve(name_count);
  for (auto _ : state) intern_and_release(names);
  state.SetItemsProcessed(state.iterations() * name_count);
}

// Inserts the same 10,000 texts and erases them again, one by one.
void insert_and_erase(std::unordered_set<std::string>& set) {
  for (const std::string& text : texts()) set.insert(text);
  for (const std::string& text : texts()) set.erase(text);
}

void BM_peer_intern_new__unordered_set(benchmark::State& state) {
  std::unordered_set<std::string> set;
  for (auto _ : state) insert_and_erase(set);
  state.SetItemsProcessed(state.iterations() * name_count);
}

// Finds 10,000 names that are alive.
void BM_ours_look_up(benchmark::State& state) {
  const std::vector<corvane::qstring> alive(texts().begin(), texts().end());
  for (auto _ : state)
    for (const std::string& text : texts()) benchmark::DoNotOptimize(corvane::qstring(text));
  state.SetItemsProcessed(state.iterations() * name_count);
}

void BM_peer_look_up__unordered_set(benchmark::State& state) {
  const std::unordered_set<std::string> set(texts().begin(), texts().end());
  for (auto _ : state)
    for (const std::string& text : texts()) benchmark::DoNotOptimize(set.find(text));
  state.SetItemsProcessed(state.iterations() * name_count);
}

void BM_ours_copy_handles(benchmark::State& state) {
  const std::vector<corvane::qstring> source(texts().begin(), texts().end());
  for (auto _ : state) {
    std::vector<corvane::qstring> copy(source);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * name_count);
}

void BM_peer_copy_handles__shared_ptr(benchmark::State& state) {
  std::vector<std::shared_ptr<const std::string>> source;
  for (const std::string& text : texts()) source.push_back(std::make_shared<const std::string>(text));
  for (auto _ : state) {
    std::vector<std::shared_ptr<const std::string>> copy(source);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * name_count);
}

// Looks up every key of a 10,000-entry table and sums the values.
template <typename Key>
void time_keyed_look_up(benchmark::State& state) {
  const std::vector<Key> keys(texts().begin(), texts().end());
  std::unordered_map<Key, int> table;
  for (std::size_t i = 0; i < keys.size(); ++i) table.emplace(keys[i], static_cast<int>(i));
  for (auto _ : state) {
    long sum = 0;
    for (const Key& key : keys) sum += table.find(key)->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * name_count);
}

void BM_ours_keyed_look_up(benchmark::State& state) { time_keyed_look_up<corvane::qstring>(state); }
void BM_peer_keyed_look_up__string_map(benchmark::State& state) { time_keyed_look_up<std::string>(state); }

BENCHMARK(BM_ours_intern_new);
BENCHMARK(BM_peer_intern_new__unordered_set);
BENCHMARK(BM_ours_look_up);
BENCHMARK(BM_peer_look_up__unordered_set);
BENCHMARK(BM_ours_keyed_look_up);
BENCHMARK(BM_peer_keyed_look_up__string_map);
BENCHMARK(BM_ours_copy_handles);
BENCHMARK(BM_peer_copy_handles__shared_ptr);

// Both sides find the same texts; the names made here die before the timing.
bool look_ups_agree() {
  const std::unordered_set<std::string> set(texts().begin(), texts().end());
  const std::vector<corvane::qstring> alive(texts().begin(), texts().end());
  if (set.size() != texts().size()) {
    std::fprintf(stderr, "the texts repeat\n");
    return false;
  }
  for (const std::string& text : texts()) {
    const auto found = set.find(text);
    if (found == set.end() || *found != corvane::qstring(text).str()) {
      std::fprintf(stderr, "look-ups differ at '%s'\n", text.c_str());
      return false;
    }
  }
  return true;
}

// Ids count the nodes made: a pass that makes each of its names anew moves
// the counter on by the name count, one that finds a name alive by less.
// Two passes in a row, so the second also shows that the first freed all.
// The peer's set, empty before, is empty after each pass.
bool both_sides_make_new_names() {
  std::vector<corvane::qstring> names;
  std::int32_t previous = corvane::qstring("intern_new_mark_0").id();
  std::unordered_set<std::string> set;
  for (int pass = 1; pass <= 2; ++pass) {
    intern_and_release(names);
    const std::int32_t mark = corvane::qstring("intern_new_mark_" + std::to_string(pass)).id();
    if (mark - previous != name_count + 1) {
      std::fprintf(stderr, "pass %d made %d names, not %d\n", pass, mark - previous - 1, name_count);
      return false;
    }
    previous = mark;
    insert_and_erase(set);
    if (!set.empty()) {
      std::fprintf(stderr, "the set kept %zu texts\n", set.size());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The program always runs other threads (audio, file writer). Once a thread
  // has existed, std::shared_ptr counts atomically as our handles always do.
  std::thread([] {}).join();
  if (!look_ups_agree() || !both_sides_make_new_names()) return 1;
  // All cases run on this thread: CPU time is the steadier measure.
  return corvane::bench::compare_main(
      argc, argv, {.cpu_time = true, .targets = {{"intern_new", 0.8}, {"look_up", 0.8}, {"keyed_look_up", 3.0}}});
}
