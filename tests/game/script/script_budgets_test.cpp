// The budgets a script shares with every other: the steps one run may take
// and the bytes all live strings and lists may hold. Past either the
// operation fails with the script error, the host goes on, and what the
// script made is counted free again when it goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/script/list_object.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/run_budget.hpp"
#include "game/script/value_limits.hpp"
#include "names/predefined_ids.hpp"
#include "script_compile_support.hpp"
#include "script_test_values.hpp"
#include "support/memory_bound.hpp"

namespace corvane::vantrel {
namespace {

using namespace testing;

const auto ran_too_long = ::testing::Eq("Script ran too long");

// "k = [0]" doubled `doublings` times: a list of 2^doublings zeros, made in
// as many steps.
std::string doubled_list(const char* name, int doublings) {
  std::string text = std::string(name) + " = [0]\n";
  for (int i = 0; i < doublings; ++i) text += std::string(name) + ".append(*" + name + ")\n";
  return text;
}

TEST(script_budgets, a_run_past_its_steps_ends_and_the_next_starts_afresh) {
  const struct {
    const char* label;
    std::string script;
    bool ends;  // in "Script ran too long"; else it returns 1
  } rows[] = {
      {"three nested loops of 2,048",
       doubled_list("k", 11) + "for a in k:\n for b in k:\n  for c in k:\n   x = 1\nreturn 1\n", true},
      // 2,048 x 16 passes: well within the budget.
      {"loops in budget", doubled_list("k", 11) + doubled_list("m", 4) + "for a in k:\n for b in m:\n  x = 1\nreturn 1\n",
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    const code_block block = compile_text(row.script);
    for (int run = 0; run < 2; ++run) {
      test_host host;
      if (row.ends)
        EXPECT_THAT(scripting_error_text([&] { block.execute(host, {}); }), ran_too_long);
      else
        EXPECT_EQ(block.execute(host, {}), value(1));
    }
  }
}

// A run opened inside another (an event fired by a built-in) takes from the
// outer run's steps: catching the inner failure does not buy the outer one
// more.
TEST(script_budgets, runs_inside_a_run_share_its_steps) {
  const code_block inner = compile_text(doubled_list("k", 11) + "for a in k:\n for b in k:\n  x = 1\n");
  struct calling_host : test_host {
    value call_function(int id, const std::vector<value>& args) override {
      if (id != builtin_f) return test_host::call_function(id, args);
      test_host nested;
      caught.push_back(scripting_error_text([&] { inner->execute(nested, {}); }));
      return value();
    }
    const code_block* inner = nullptr;
    std::vector<std::string> caught;
  } host;
  host.inner = &inner;
  // Each inner run alone takes about 8.4 million steps.
  EXPECT_EQ(scripting_error_text([&] { compile_text("f()\nf()\nfor i in [0]: x = 1\n").execute(host, {}); }),
            "Script ran too long");
  // The first inner run uses the steps up; the second fails before its
  // first statement, and the outer run at its next one.
  EXPECT_THAT(host.caught, ::testing::ElementsAre(ran_too_long, ran_too_long));
}

// The runs of one tick share its steps: the one that takes the last ends
// in the error, the later ones are not started (no error, nothing done),
// and the next tick starts afresh.
TEST(script_budgets, the_runs_of_one_tick_share_its_steps) {
  const code_block endless = compile_text(doubled_list("k", 11) + "for a in k:\n for b in k:\n  x = 1\n");
  const code_block calls_f = compile_text("f(1)\nreturn 7\n");
  test_host host;
  {
    const script_tick tick;
    EXPECT_EQ(calls_f.execute(host, {}), value(7));
    EXPECT_THAT(scripting_error_text([&] { endless.execute(host, {}); }), ran_too_long);
    for (int run = 0; run < 3; ++run) EXPECT_EQ(calls_f.execute(host, {}), value());
  }
  EXPECT_EQ(host.f_calls.size(), 1u);
  EXPECT_EQ(last_tick_steps().spent, max_script_steps);
  EXPECT_EQ(last_tick_steps().runs_not_started, 3);
  {
    const script_tick tick;
    EXPECT_EQ(calls_f.execute(host, {}), value(7));
  }
  EXPECT_EQ(host.f_calls.size(), 2u);
  // Two statements.
  EXPECT_EQ(last_tick_steps().spent, 2);
  EXPECT_EQ(last_tick_steps().runs_not_started, 0);
}

// Work a host charges for a script spends the tick's steps without an
// error; a tick inside a tick (a window a script opened) has steps of its
// own and gives the outer one back what it had left.
TEST(script_budgets, charged_steps_and_a_tick_inside_a_tick) {
  const code_block calls_f = compile_text("f(1)\n");
  const code_block endless = compile_text(doubled_list("k", 11) + "for a in k:\n for b in k:\n  x = 1\n");
  test_host host;
  {
    const script_tick tick;
    charge_steps(max_script_steps + 1);
    calls_f.execute(host, {});
    EXPECT_TRUE(host.f_calls.empty());
    {
      const script_tick inner;
      calls_f.execute(host, {});
      EXPECT_EQ(host.f_calls.size(), 1u);
      EXPECT_THAT(scripting_error_text([&] { endless.execute(host, {}); }), ran_too_long);
    }
    EXPECT_EQ(last_tick_steps().spent, max_script_steps);
    EXPECT_EQ(last_tick_steps().runs_not_started, 0);
    calls_f.execute(host, {});
  }
  EXPECT_EQ(host.f_calls.size(), 1u);
  EXPECT_EQ(last_tick_steps().spent, max_script_steps);
  EXPECT_EQ(last_tick_steps().runs_not_started, 2);
  // Outside a tick every outermost run has the whole count.
  calls_f.execute(host, {});
  EXPECT_EQ(host.f_calls.size(), 2u);
}

// Each script run on a host of its own, which keeps what it made: the
// values fill the budget, the rest fail, and all of it is counted free when
// the hosts go.
void check_values_share_one_budget(const std::string& script, int runs) {
  const code_block block = compile_text(script);
  const std::size_t before = value_bytes_in_use();
  std::vector<std::unique_ptr<test_host>> hosts;
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    hosts.push_back(std::make_unique<test_host>());
    const script_tick tick(tick_kind::step, steps_past_the_value_limits);
    const std::string error = scripting_error_text([&] { block.execute(*hosts.back(), {}); });
    if (error == "<no error>") continue;
    EXPECT_EQ(error, "Script value too large");
    ++failed;
  }
  EXPECT_EQ(failed, runs);
  EXPECT_LE(value_bytes_in_use(), max_script_value_bytes);
  hosts.clear();
  EXPECT_EQ(value_bytes_in_use(), before);
}

TEST(script_budgets, lists_and_strings_at_their_caps_share_one_budget_in_a_child) {
  // Doubling a list or a string 40 times passes every limit.
  const std::string forty = "for i in [0, 1, 2, 3, 4]:\n for j in [0, 1, 2, 3, 4, 5, 6, 7]:\n";
  const struct {
    const char* label;
    std::string script;
    int runs;
  } rows[] = {
      {"16 lists", "k = [0]\n" + forty + "  k.append(*k)\n", 16},
      {"2,048 strings", "s = \"ab\"\n" + forty + "  s = s + s\n", 2048},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    // The budget and the largest passing moment of a doubling beside it.
    CORVANE_EXPECT_WITHIN_MEMORY(256, check_values_share_one_budget(row.script, row.runs));
  }
}

TEST(script_budgets, appending_one_at_a_time_completes_in_a_child) {
  // Five loops of ten around one append: 100,000 of them.
  const std::string script = "k = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]\nl = []\n"
                             "for a in k:\n for b in k:\n  for c in k:\n   for d in k:\n    for e in k: l.append(e)\n"
                             "return l.length\n";
  CORVANE_EXPECT_WITHIN_MEMORY(64, {
    test_host host;
    EXPECT_EQ(compile_text(script).execute(host, {}), value(100000));
  });
}

// Past the doubling the budget allows, a list grows by half of what the
// budget still allows: appending one at a time up to the budget moves its
// storage a few dozen times, and one more is refused.
void check_append_to_the_cap() {
  const qstring append_name(names::id_append);
  test_host host;
  const script_tick tick(tick_kind::step, steps_past_the_value_limits);
  compile_text(doubled_list("k", 21)).execute(host, {});
  list_object& k = as_list(host.locals.at(0));
  int growths = 0;
  std::string error;
  while (error.empty()) {
    const std::size_t held = k.elements.capacity();
    try {
      k.call_method(append_name, {7});
    } catch (const scripting_error& e) {
      error = e.what();
    }
    growths += k.elements.capacity() != held;
  }
  EXPECT_EQ(error, "Script value too large");
  EXPECT_LT(max_script_value_bytes - value_bytes_in_use(), sizeof(value)) << "not one more element's room left";
  EXPECT_EQ(k.elements.size(), k.elements.capacity());
  EXPECT_EQ(k.elements.back(), value(7));
  EXPECT_LE(growths, 24);
}

TEST(script_budgets, appending_to_the_cap_then_once_more_in_a_child) {
  CORVANE_EXPECT_WITHIN_MEMORY(256, check_append_to_the_cap());
}

}  // namespace
}  // namespace corvane::vantrel
