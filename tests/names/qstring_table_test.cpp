// The registry's table on its own: entries put under one key on purpose, so
// that finding a text rests on comparing the bytes alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "names/qstring.hpp"
#include "names/qstring_table.hpp"

namespace corvane {
namespace {

constexpr std::uint32_t shared_key = 7;

qstring_node* find(const qstring_table& table, const std::string& text) {
  return table.find(shared_key, text, [](qstring_node*) { return true; });
}

TEST(QstringTable, TextsDifferingInOneByteUnderOneKeyAreToldApartAtEveryLengthAndPlace) {
  // Lengths around the word sizes that look-ups compare at once.
  for (std::size_t length = 0; length <= 40; ++length) {
    const std::string base(length, 'x');
    // Made outside the registry, which has no entry for it.
    const auto node = std::make_unique<qstring_node>(base, 0u);
    qstring_table table;
    table.reserve_one();
    table.insert(node.get(), shared_key, base);
    ASSERT_EQ(find(table, base), node.get()) << length;
    ASSERT_EQ(find(table, base + 'x'), nullptr) << length;
    for (std::size_t at = 0; at < length; ++at) {
      std::string text = base;
      text[at] = 'y';
      ASSERT_EQ(find(table, text), nullptr) << length << " " << at;
    }
    table.erase(node.get(), shared_key);
    ASSERT_EQ(find(table, base), nullptr) << length;
  }
}

}  // namespace
}  // namespace corvane
