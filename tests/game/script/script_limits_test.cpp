// What a script cannot do to the program that runs it: recurse through its
// host without end, build values too deep for the stack or too large for
// memory, or make the compiler and lexer take time out of all proportion.
// Each case ends in the error text; the cases that a regression would turn
// into a stack overflow also run in a child process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/script/lexer.hpp"
#include "game/script/run_budget.hpp"
#include "game/script/value_limits.hpp"
#include "util/log.hpp"
#include "util/platform/null_console.hpp"
#include "script_compile_support.hpp"
#include "support/fresh_process.hpp"
#include "support/memory_bound.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

using namespace testing;

// Its built-in f runs `block` again on a host of its own, one level deeper,
// as a monster's "init" that creates its own type does; `catching` makes
// each level end its own run on an error, as the monsters' events do. Each
// call notes how far down the stack it is.
class recursing_host : public test_host {
 public:
  recursing_host(const code_block& block, bool catching, int depth = 1)
      : block(block), catching(catching), depth(depth) {}

  value call_function(int id, const std::vector<value>& args) override {
    if (id != builtin_f) return test_host::call_function(id, args);
    recursing_host inner(block, catching, depth + 1);
    inner.stack_top = stack_top;
    const auto run_inner = [&] {
      const value result = inner.run();
      deepest = inner.deepest;
      caught = inner.caught;
      stack_used = std::max(stack_used, inner.stack_used);
      return result;
    };
    stack_used = std::max(stack_used, stack_top - frame_address());
    if (!catching) return run_inner();
    try {
      return run_inner();
    } catch (const scripting_error& e) {
      caught.push_back(e.what());
      return value();
    }
  }
  value run() {
    if (depth == 1) stack_top = frame_address();
    deepest = depth;
    return block.execute(*this, {});
  }
  static std::intptr_t frame_address() { return reinterpret_cast<std::intptr_t>(__builtin_frame_address(0)); }

  const code_block& block;
  const bool catching;
  const int depth;
  int deepest = 0;                  // the deepest level whose run began
  std::vector<std::string> caught;  // by this level and those inside it
  std::intptr_t stack_top = 0;       // the outermost run's frame
  std::intptr_t stack_used = 0;      // bytes below it, the deepest call's
};

// The runs the stack budget admits of a block: each takes its tree's height
// and the host's share.
int runs_that_fit(const code_block& block) {
  return max_script_stack_levels / (block.code->tree_height() + run_stack_levels);
}

// Recursion past the limit fails at the run that would be one too deep;
// afterwards the count is back to 0.
void check_recursion_is_bounded() {
  const code_block block = compile_text("x = 1\nf()\n");
  const std::string error = "Script recursion too deep";
  recursing_host passing(block, false);
  EXPECT_EQ(scripting_error_text([&] { passing.run(); }), error);
  // Only the innermost level fails; each outer one carries on.
  recursing_host catching(block, true);
  EXPECT_EQ(catching.run(), value(0));
  EXPECT_EQ(catching.deepest, runs_that_fit(block));
  EXPECT_EQ(catching.caught, std::vector<std::string>{error});
  // Counted down again by every run that ended, by error or not.
  recursing_host again(block, true);
  EXPECT_EQ(again.run(), value(0));
  EXPECT_EQ(again.caught.size(), 1u);
}

TEST(script_limits, recursion_through_the_host_ends_in_an_error) { check_recursion_is_bounded(); }

TEST(script_limits, recursion_through_the_host_ends_in_an_error_in_a_child) {
  CORVANE_EXPECT_IN_FRESH_PROCESS(check_recursion_is_bounded());
}

// `depth` blocks opened by `opener`, one inside the other, around f().
std::string nested_blocks(const std::string& opener, int depth) {
  std::string text;
  std::string indent;
  for (int i = 0; i < depth; ++i) {
    text += indent + opener + "\n";
    indent += " ";
  }
  return text + indent + "f()\n";
}

// The deepest blocks the compiler takes, each run inside the last as far as
// the one budget lets them: the stack they take together stays well inside
// the 8 MiB main stack, with frames as large as the build makes them, and
// only the innermost run fails.
void check_deep_blocks_recurse_within_the_stack() {
  constexpr std::intptr_t stack_allowed = std::intptr_t{6} << 20;
  const struct {
    const char* label;
    std::string script;
  } rows[] = {
      {"for loops", nested_blocks("for i in [0]:", 250)},
      {"if blocks", nested_blocks("if 1:", 250)},
      {"list expressions", "x = " + std::string(120, '[') + "f()" + std::string(120, ']') + "\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    const code_block block = compile_text(row.script);
    recursing_host host(block, true);
    EXPECT_NO_THROW(host.run());
    EXPECT_EQ(host.deepest, runs_that_fit(block));
    ASSERT_EQ(host.caught.size(), 1u);
    EXPECT_EQ(host.caught[0].rfind("Script recursion too deep", 0), 0u) << host.caught[0];
    std::printf("[ stack    ] %s: %ld bytes for %d runs of height %d\n", row.label, static_cast<long>(host.stack_used),
                host.deepest, block.code->tree_height());
    EXPECT_LT(host.stack_used, stack_allowed);
  }
}

TEST(script_limits, deep_blocks_recurse_within_the_stack_in_a_child) {
  CORVANE_EXPECT_IN_FRESH_PROCESS(check_deep_blocks_recurse_within_the_stack());
}

// A list nested `depth` deep, built without a script: [[[...[]...]]].
value nested_list(int depth) {
  value list = make_list();
  for (int i = 1; i < depth; ++i) list = make_list({list});
  return list;
}

// 300,000 deep: freed, printed and compared with a string. A recursive walk
// overflows the stack long before (at about 100,000 under the sanitizers);
// a million takes seconds there on a loaded machine.
void check_deep_lists() {
  constexpr int depth = 300000;
  value list = nested_list(depth);
  const std::string text = list.to_string();
  EXPECT_EQ(text.size(), 2u * depth);
  EXPECT_EQ(text.substr(0, 3), "[[[");
  EXPECT_EQ(text.substr(text.size() - 3), "]]]");
  EXPECT_TRUE(make_string(text) == list);
  list = value();
}

TEST(script_limits, deep_lists_free_print_and_compare) { check_deep_lists(); }

TEST(script_limits, deep_lists_free_print_and_compare_in_a_child) {
  CORVANE_EXPECT_IN_FRESH_PROCESS(check_deep_lists());
}

TEST(script_limits, a_script_nests_lists_deep_and_drops_them) {
  // Five loops over ten: 100,000 levels.
  const std::string text =
      "k = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]\n"
      "l = []\n"
      "for a in k:\n"
      "  for b in k:\n"
      "    for c in k:\n"
      "      for d in k:\n"
      "        for e in k: l = [l]\n"
      "return \"[]\" == l\n";
  test_host host;
  EXPECT_EQ(compile_text(text).execute(host, {}), value(0));
  // Dropped with the host's locals, a level at a time.
  host.locals.clear();
}

TEST(script_limits, a_list_that_holds_itself_prints_the_inner_one_as_dots) {
  const struct {
    const char* script;
    const char* text;
  } rows[] = {
      {"l = []\nl.append(l)\n", "[[...]]"},
      {"l = [1]\nm = [l, 2]\nl.append(m)\n", "[1, [[...], 2]]"},
      {"l = []\nm = [l, l]\n", "[]"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.script);
    test_host host;
    compile_text(row.script).execute(host, {});
    EXPECT_EQ(host.locals.at(0).to_string(), row.text);
    // Counting never frees a cycle: break it.
    as_list(host.locals.at(0)).elements.clear();
  }
}

TEST(script_limits, growth_past_the_value_limits_fails_at_the_operation) {
  // Forty passes: either value doubles past its limit long before.
  std::string forty = "k = [0";
  for (int i = 1; i < 40; ++i) forty += ", " + std::to_string(i);
  forty += "]\n";
  const struct {
    const char* label;
    std::string script;
    const char* error;
  } rows[] = {
      {"doubled string", forty + "s = \"ab\"\nfor i in k: s = s + s\n", "Script value too large"},
      {"doubled list text", forty + "l = [1]\nfor i in k: l = [l, l]\nreturn \"\" == l\n", "Script value too large"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    test_host host;
    const script_tick tick(tick_kind::step, steps_past_the_value_limits);
    EXPECT_EQ(scripting_error_text([&] { compile_text(row.script).execute(host, {}); }), row.error);
  }
}

TEST(script_limits, the_limits_let_values_up_to_their_size_through) {
  EXPECT_NO_THROW(check_string_length(max_string_length));
  EXPECT_NO_THROW(check_list_length(max_list_length));
  EXPECT_EQ(scripting_error_text([] { check_string_length(max_string_length + 1); }), "Script value too large");
  EXPECT_EQ(scripting_error_text([] { check_list_length(max_list_length + 1); }), "Script value too large");
  const value big = make_string(std::string(max_string_length / 2, 'a'));
  EXPECT_EQ((big + big).to_string().size(), max_string_length);
  EXPECT_EQ(scripting_error_text([&] { big + big + make_string("a"); }), "Script value too large");
}

TEST(script_limits, many_distinct_locals_get_their_slots_in_order) {
  constexpr int count = 100000;
  std::string text;
  for (int i = 0; i < count; ++i) text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  text += "return v0 + v99999 + v50000\n";
  const code_block block = compile_text(text);
  EXPECT_EQ(block.local_count, count);
  test_host host;
  EXPECT_EQ(block.execute(host, {}), value(0 + 99999 + 50000));
  EXPECT_EQ(host.locals.at(12345), value(12345));
}

TEST(script_limits, unrecognised_bytes_are_reported_one_by_one) {
  const struct {
    const char* label;
    std::string text;
    std::vector<std::string> errors;
  } rows[] = {
      {"a mixed run", "x = 1 \x01\t\x02 y",
       {"Lexer error in file \"t.txt\" at line 1, column 7: Unrecognized character: \x01 (0x01)",
        "Lexer error in file \"t.txt\" at line 1, column 8: Unrecognized character: \t (0x09)",
        "Lexer error in file \"t.txt\" at line 1, column 9: Unrecognized character: \x02 (0x02)"}},
      {"runs apart", "\x01 \x02\n\x03",
       {"Lexer error in file \"t.txt\" at line 1, column 1: Unrecognized character: \x01 (0x01)",
        "Lexer error in file \"t.txt\" at line 1, column 3: Unrecognized character: \x02 (0x02)",
        "Lexer error in file \"t.txt\" at line 2, column 1: Unrecognized character: \x03 (0x03)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    corvane::testing::log_capture log;
    std::vector<token> tokens;
    tokenize(row.text, tokens, "t.txt");
    EXPECT_EQ(log.texts(log_error), row.errors);
  }
}

// Counts the lines logged and keeps the first and the last only.
class counting_log : public logger {
 public:
  counting_log() { set_registered(true); }
  ~counting_log() override { set_registered(false); }
  void write(int, const std::string& line) override {
    if (count++ == 0) first = line;
    last = line;
  }
  std::size_t count = 0;
  std::string first, last;
};

// A message per tab, each logged as it is met: the lexer holds none of
// them, so 2 MB of tabs lex in one pass within the memory bound, the
// console's copy sent nowhere. The CPU time is the log's: two million lines
// each take the console's writes.
TEST(script_limits, two_megabytes_of_tabs_lex_in_bounded_memory) {
  constexpr corvane::testing::child_limits limits{.megabytes = 256, .cpu_seconds = 180};
  CORVANE_EXPECT_WITHIN_LIMITS(limits, {
    constexpr std::size_t tabs = std::size_t{2} << 20;
    const platform::null_console quiet;
    counting_log log;
    std::vector<token> tokens;
    tokenize(std::string(tabs, '\t'), tokens, "t.txt");
    EXPECT_EQ(log.count, tabs);
    EXPECT_NE(log.first.find("at line 1, column 1: Unrecognized character: \t (0x09)"), std::string::npos);
    EXPECT_NE(log.last.find("at line 1, column " + std::to_string(4 * tabs - 3) + ": Unrecognized character"),
              std::string::npos);
    EXPECT_EQ(tokens.size(), 2u);  // NEWLINE and EOF
  });
}

}  // namespace
}  // namespace corvane::vantrel
