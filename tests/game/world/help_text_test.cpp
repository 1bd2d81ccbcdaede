// A help paragraph's text as it will be laid out: key names for "$"
// escapes, then cyan for every braced group.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "game/ui/input.hpp"
#include "game/world/help_page.hpp"

namespace corvane::vantrel {
namespace {

struct escape_case {
  const char* text;
  const char* expanded;
};

// Bindings live in one static table shared by the whole test program, so each test saves them
// before changing any and puts them back afterwards.
class HelpText : public ::testing::Test {
 protected:
  void SetUp() override { std::copy(std::begin(Input::primary_keys), std::end(Input::primary_keys), saved); }
  void TearDown() override { std::copy(std::begin(saved), std::end(saved), Input::primary_keys); }

  int saved[Input::action_count]{};
};

TEST_F(HelpText, EscapesNameTheKeysBoundNow) {
  // Starts from the first default of each action, so the expected key names do not depend on
  // bindings left by earlier code.
  for (int a = 0; a < Input::action_count; ++a) Input::primary_keys[a] = Input::default_keys[a][0];
  for (const escape_case& c : {
           escape_case{"$u", "{00ffff:up key (Up)}"},
           escape_case{"$d", "{00ffff:down key (Down)}"},
           escape_case{"$l", "{00ffff:left key (Left)}"},
           escape_case{"$r", "{00ffff:right key (Right)}"},
           escape_case{"$f", "{00ffff:fire key (Left Alt)}"},
           escape_case{"$j", "{00ffff:jump key (Left Ctrl)}"},
           escape_case{"$s", "{00ffff:status key (Space)}"},
           escape_case{"$m", "{00ffff:menu key (Escape)}"},
           escape_case{"Press $u, then $d.", "Press {00ffff:up key (Up)}, then {00ffff:down key (Down)}."},
       })
    EXPECT_EQ(expand_help_text(c.text), c.expanded) << c.text;

  // Rebinding after the earlier expansions shows that the key name is looked up at each call and
  // not remembered.
  Input::primary_keys[action_up] = SDLK_w;
  EXPECT_EQ(expand_help_text("$u"), "{00ffff:up key (W)}");
}

// An escape is the dollar and the one character after it, whatever that is, and case counts. In
// "$$u" the second dollar is the unknown letter, so both vanish and a plain "u" stays.
TEST_F(HelpText, UnknownEscapesAndAFinalDollarVanish) {
  for (const escape_case& c : {
           escape_case{"a$xb", "ab"},
           escape_case{"a$Ub", "ab"},
           escape_case{"ab$", "ab"},
           escape_case{"$", ""},
           escape_case{"$$u", "u"},
           escape_case{"no escapes", "no escapes"},
           escape_case{"", ""},
       })
    EXPECT_EQ(expand_help_text(c.text), c.expanded) << c.text;
}

// Braces are not paired: the colour goes in after each opening one, so "{{}" gets it twice, while
// a closing brace alone passes through unchanged.
TEST_F(HelpText, EveryBraceOpensACyanRun) {
  EXPECT_EQ(expand_help_text("Press {left} and {right}."), "Press {00ffff:left} and {00ffff:right}.");
  EXPECT_EQ(expand_help_text("{{}"), "{00ffff:{00ffff:}");
  EXPECT_EQ(expand_help_text("closing } only"), "closing } only");
}

}  // namespace
}  // namespace corvane::vantrel
