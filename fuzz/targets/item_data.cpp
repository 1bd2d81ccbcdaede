// An "items.txt" as the game reads it: every definition with its
// properties and its event scripts compiled (never run).
// fuzz-options: -max_len=4096
#include <set>

#include "fuzz/support/fuzz_support.hpp"
#include "game/actors/item_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  fuzzing::expect_refusal_or_success([&] {
    const std::vector<vantrel::item_type> items = vantrel::parse_item_data(fuzzing::input_bytes(data, size));
    std::set<std::string> names;
    for (const vantrel::item_type& item : items) {
      fuzzing::check(names.insert(item.name).second, "an item name defined twice");
      fuzzing::check(item.equip_pos >= -1 && item.equip_pos <= 4 && item.equip_pos != 3, "an equip_pos no word gives");
    }
  });
  return 0;
}
