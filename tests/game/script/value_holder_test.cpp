#include "game/script/value_holder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/script/list_object.hpp"
#include "game/script/script_test_values.hpp"
#include "game/script/value_limits.hpp"
#include "names/predefined_ids.hpp"
#include "names/qstring.hpp"
#include "support/memory_bound.hpp"

namespace corvane::vantrel {
namespace {

using testing::as_list;
using testing::counted_object;
using testing::make_list;

// A holder of one value, as a monster holds its aux0.
class holder_of_one : public value_holder {
 public:
  explicit holder_of_one(value next = {}) : next(std::move(next)) {}
  void drop_references() override { next = value(); }
  void append_held(std::vector<object*>& out) const override {
    if (next.object_ref()) out.push_back(next.object_ref().get());
  }
  value next;
};

value make_link(value next = {}) { return object_ptr(new holder_of_one(std::move(next))); }

// Through the list's own append, which counts the storage.
void append(const value& list, const value& element) {
  list.object_ref()->call_method(qstring(names::id_append), {element});
}

struct graph_case {
  const char* label;
  // Builds the graph; what it returns stays held while the holders that
  // nothing else reaches are freed.
  std::function<std::vector<value>()> build;
  std::size_t freed;
};

const graph_case graph_cases[] = {
    {"a list holding itself, let go",
     [] {
       const value l = make_list({object_ptr(new counted_object)});
       append(l, l);
       return std::vector<value>{};
     },
     1},
    {"a list holding itself, held",
     [] {
       const value l = make_list({object_ptr(new counted_object)});
       append(l, l);
       return std::vector<value>{l};
     },
     0},
    {"a monster-like holder and a list holding each other, let go",
     [] {
       const value l = make_list({object_ptr(new counted_object)});
       const value m = make_link(l);
       append(l, m);
       append(l, m);
       return std::vector<value>{};
     },
     2},
    {"a cycle held through a list from outside",
     [] {
       const value a = make_list(), b = make_list({object_ptr(new counted_object)});
       append(a, b);
       append(b, a);
       return std::vector<value>{make_list({a})};
     },
     0},
    {"a lost cycle holding a held list",
     [] {
       const value held = make_list();
       append(held, held);
       const value inner = make_list({object_ptr(new counted_object), held});
       const value lost = make_link(inner);
       append(inner, lost);
       return std::vector<value>{held};
     },
     2},
};

class FreeUnreachableHolders : public ::testing::TestWithParam<graph_case> {};

// Only what nothing outside the holders reaches goes, with what it holds and
// its bytes; what is still held keeps its elements.
TEST_P(FreeUnreachableHolders, FreesWhatNothingReaches) {
  SCOPED_TRACE(GetParam().label);
  // What earlier tests left.
  free_unreachable_holders();
  const std::size_t holders = live_value_holders(), bytes = value_bytes_in_use();
  const int counted = counted_object::live;
  std::vector<value> held = GetParam().build();
  std::vector<std::size_t> lengths;
  for (const value& v : held) lengths.push_back(as_list(v).elements.size());
  EXPECT_EQ(free_unreachable_holders(), GetParam().freed);
  for (std::size_t i = 0; i < held.size(); ++i) EXPECT_EQ(as_list(held[i]).elements.size(), lengths[i]);
  if (held.empty()) {
    EXPECT_EQ(live_value_holders(), holders);
    EXPECT_EQ(value_bytes_in_use(), bytes);
    EXPECT_EQ(counted_object::live, counted);
  }
  for (const value& v : held) as_list(v).drop_references();
  held.clear();
  free_unreachable_holders();
  EXPECT_EQ(live_value_holders(), holders);
  EXPECT_EQ(counted_object::live, counted);
}

INSTANTIATE_TEST_SUITE_P(Graphs, FreeUnreachableHolders, ::testing::ValuesIn(graph_cases),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

// A holder no handle holds (one on the stack) reaches what it holds.
TEST(value_holder, what_a_holder_on_the_stack_holds_stays) {
  // What earlier tests left.
  free_unreachable_holders();
  const value l = make_list();
  append(l, l);
  {
    const holder_of_one on_stack(l);
    const std::size_t live = live_value_holders();
    EXPECT_EQ(free_unreachable_holders(), 0u);
    EXPECT_EQ(live_value_holders(), live);
    EXPECT_EQ(as_list(l).elements.size(), 1u);
  }
  as_list(l).drop_references();
}

// A million holders of two kinds, each holding the one before, go when the
// last is let go, within an 8 MiB stack.
TEST(value_holder, a_chain_of_a_million_goes_within_the_stack) {
  CORVANE_EXPECT_WITHIN_LIMITS((corvane::testing::child_limits{1024, 8, 60}), {
    const std::size_t holders = live_value_holders();
    value chain;
    for (int i = 0; i < 500000; ++i) chain = make_link(make_list({chain}));
    EXPECT_EQ(live_value_holders(), holders + 1000000);
    chain = value();
    EXPECT_EQ(live_value_holders(), holders);
  });
}

}  // namespace
}  // namespace corvane::vantrel
