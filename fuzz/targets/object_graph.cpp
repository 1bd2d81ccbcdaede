// The object-graph reader over both stream forms, with the classes of
// support/graph_classes.hpp registered. Whatever an input builds, cycles
// included, is collected before the next one.
// fuzz-options: -max_len=8192
#include <vector>

#include "core/garbage_collector.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "fuzz/support/graph_classes.hpp"

namespace {

// The collector and the serializer run for the whole process, as in the game.
void start_services() {
  static const bool started = [] {
    corvane::garbage_collector_service::initialize();
    corvane::serializer_service::initialize();
    return true;
  }();
  (void)started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  start_services();
  const std::string bytes = fuzzing::input_bytes(data, size);
  {
    std::vector<gc_handle> objects;
    fuzzing::expect_refusal_or_success([&] {
      object_reader reader(bytes, qstring(), "fuzz");
      while (!reader.decoder().at_end()) reader.read(objects.emplace_back());
      reader.finish();
    });
  }
  garbage_collector::instance()->collect(garbage_collector::oldest_generation);
  return 0;
}
