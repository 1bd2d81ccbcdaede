// Writing and reading a graph of script lists and strings in the game-state
// stream, against Boost.Serialization's binary archive with shared_ptr
// tracking of the same graph. A fifth of the objects are referred to twice.
// Run at 100,000 and 1,000,000 objects to show how the cost grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "game/script/deserializer.hpp"
#include "game/script/list_object.hpp"
#include "game/script/serializer.hpp"
#include "game/script/string_object.hpp"
#include "game/script/value.hpp"
#include "support/compare_main.hpp"

namespace {

using namespace corvane::vantrel;

// The peer's objects: a value is an object or, when that is null, a number.
struct peer_object {
  // The virtual destructor makes the type polymorphic, which lets the archive find out at run time
  // whether a shared_ptr<peer_object> holds a list or a string.
  virtual ~peer_object() = default;
  template <typename Archive>
  void serialize(Archive&, unsigned) {}
};

struct peer_value {
  std::shared_ptr<peer_object> object;
  int number = 0;
  template <typename Archive>
  void serialize(Archive& archive, unsigned) {
    // The same function saves and loads, so the order matters: the pointer goes first, and on
    // loading the test below looks at the pointer just read. The number is in the stream only
    // after a null pointer; beside an object it keeps its initial 0.
    archive & object;
    if (!object) archive & number;
  }
};

struct peer_list : peer_object {
  std::vector<peer_value> elements;
  template <typename Archive>
  void serialize(Archive& archive, unsigned) {
    // Going through base_object, rather than calling the base's serialize directly, also tells
    // Boost how the two classes are related, which it needs to handle a peer_list through a
    // pointer to peer_object.
    archive & boost::serialization::base_object<peer_object>(*this) & elements;
  }
};

struct peer_string : peer_object {
  std::string text;
  template <typename Archive>
  void serialize(Archive& archive, unsigned) {
    archive & boost::serialization::base_object<peer_object>(*this) & text;
  }
};

// A root list of object_count / 5 lists, each holding four strings of its
// own, an integer and the first string of the list before it.
value our_graph(int object_count) {
  std::vector<value> lists;
  value previous_first;
  // With 1000 objects this makes 200 lists of one list object and four strings each, the root
  // coming on top. A remainder below five is dropped.
  for (int i = 0; i < object_count / 5; ++i) {
    std::vector<value> elements;
    // The numbering runs on across the lists: list 0 holds name_0 to name_3, list 1 name_4 to
    // name_7. No two string objects have equal text, so a string met twice is the same object.
    for (int j = 0; j < 4; ++j) elements.push_back(make_string("name_" + std::to_string(i * 4 + j)));
    elements.push_back(i);
    // List 0 has no predecessor and ends at five elements; each later one has six, with the shared
    // string at index 5. The check in main relies on that index.
    if (previous_first.object_ref()) elements.push_back(previous_first);
    previous_first = elements.front();
    lists.push_back(object_ptr(new list_object(elements)));
  }
  return object_ptr(new list_object(lists));
}

// Must build the same shape as our_graph, with the same texts, numbers and sharing, or the two
// timings no longer compare equal work.
std::shared_ptr<peer_list> peer_graph(int object_count) {
  auto root = std::make_shared<peer_list>();
  std::shared_ptr<peer_object> previous_first;
  for (int i = 0; i < object_count / 5; ++i) {
    auto list = std::make_shared<peer_list>();
    for (int j = 0; j < 4; ++j) {
      auto text = std::make_shared<peer_string>();
      text->text = "name_" + std::to_string(i * 4 + j);
      list->elements.push_back({text, 0});
    }
    list->elements.push_back({nullptr, i});
    if (previous_first) list->elements.push_back({previous_first, 0});
    previous_first = list->elements.front().object;
    root->elements.push_back({list, 0});
  }
  return root;
}

std::string write_ours(const value& root) {
  std::string out;
  serializer writer(out, "savegame");
  writer.write_value(root);
  return out;
}

value read_ours(const std::string& bytes) {
  deserializer reader(bytes, "savegame");
  value root;
  reader.read_value(root);
  return root;
}

// The strings are reached only through pointers to peer_object, so the archive must be told of the
// derived types before the first pointer passes. Class ids follow the order of registration, hence
// one function for both writing and reading.
template <typename Archive>
void register_peer_types(Archive& archive) {
  archive.template register_type<peer_list>();
  archive.template register_type<peer_string>();
}

std::string write_peer(const std::shared_ptr<peer_list>& root) {
  std::ostringstream stream;
  {
    // The inner block ends the archive before the stream's contents are taken, so anything it
    // still holds back has reached the stream by then.
    boost::archive::binary_oarchive archive(stream);
    register_peer_types(archive);
    archive << root;
  }
  return stream.str();
}

std::shared_ptr<peer_list> read_peer(const std::string& bytes) {
  std::istringstream stream(bytes);
  boost::archive::binary_iarchive archive(stream);
  register_peer_types(archive);
  std::shared_ptr<peer_list> root;
  archive >> root;
  return root;
}

void BM_ours_write(benchmark::State& state) {
  const value root = our_graph(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(write_ours(root).size());
}

void BM_peer_write(benchmark::State& state) {
  const auto root = peer_graph(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(write_peer(root).size());
}

void BM_ours_read(benchmark::State& state) {
  const std::string bytes = write_ours(our_graph(static_cast<int>(state.range(0))));
  // The graph read is a temporary that dies at the end of the statement, so releasing it is timed
  // too, as it is for the peer.
  for (auto _ : state) benchmark::DoNotOptimize(read_ours(bytes).object_ref().get());
}

void BM_peer_read(benchmark::State& state) {
  const std::string bytes = write_peer(peer_graph(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(read_peer(bytes).get());
}

BENCHMARK(BM_ours_write)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_write)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_read)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_read)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Both sides must do the whole work: each reads back what it wrote.
  const value back = read_ours(write_ours(our_graph(1000)));
  const auto peer_back = read_peer(write_peer(peer_graph(1000)));
  const auto& lists = dynamic_cast<const list_object&>(*back.object_ref()).elements;
  const auto& second = dynamic_cast<const list_object&>(*lists.at(1).object_ref()).elements;
  const auto& first = dynamic_cast<const list_object&>(*lists.at(0).object_ref()).elements;
  // 1000 / 5 gives the 200 lists. The last condition compares references, not text: element 5 of
  // list 1 must be the very object at element 0 of list 0, so a reader that made two copies of a
  // shared string would fail here.
  if (lists.size() != 200 || peer_back->elements.size() != 200 || second.at(5).object_ref() != first.at(0).object_ref()) {
    std::fprintf(stderr, "round trip failed\n");
    return 1;
  }
  corvane::bench::compare_options options;
  options.cpu_time = true;
  options.targets = {{"write/100000", 1.0}, {"read/100000", 0.67}, {"write/1000000", 1.0}, {"read/1000000", 0.67}};
  return corvane::bench::compare_main(argc, argv, options);
}
