// A script that runs itself again through the game: a monster whose "init"
// creates its own type, two states whose "enter_state" handlers switch to
// each other, an item whose "equip" handler equips it again. Each ends in one
// logged "Script recursion too deep" and the game goes on; each also runs in
// a child process, so that a regression fails the test instead of ending the
// suite with a stack overflow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script/code_block.hpp"
#include "game/script/run_budget.hpp"
#include "monster_fixture.hpp"
#include "support/fresh_process.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

class ScriptRecursion : public testing::MonsterTest {
 protected:
  // Without the note of the first tile-set load of a process, which has no
  // SDL guard to add its shutdown hook to: the child runs start afresh.
  strings errors() const {
    strings out;
    for (const std::string& t : log.texts(log_error))
      if (t.rfind("Shutdown hook", 0) != 0) out.push_back(t);
    return out;
  }

  // The runs of a handler, one inside the other, that the one stack budget
  // holds.
  static int runs_that_fit(const code_block& handler) {
    return max_script_stack_levels / (handler.code->tree_height() + run_stack_levels);
  }

  // The init handler around its creation of its own type, nested in
  // `blocks` blocks opened by `opener`.
  void init_creates_its_own_type(const std::string& opener = "", int blocks = 0) {
    std::string handler = "on init:\n    $n = $n + 1\n";
    std::string indent = "    ";
    for (int i = 0; i < blocks; ++i, indent += " ") handler += indent + opener + "\n";
    handler += indent + "create_monster(100, 100, \"echo_init\", 0)\n";
    game::game_variable("n") = 0;
    const auto first = spawn("echo_init", handler);
    const int runs = runs_that_fit(first->desc().handlers.at(event_init));
    EXPECT_EQ(variable("n"), runs);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].rfind("Exception in monster 'echo_init' event '1': Script recursion too deep", 0), 0u)
        << errors()[0];
    // The game goes on: every monster made is in the world, and updates.
    EXPECT_EQ(game::object_list().size(), static_cast<std::size_t>(runs) + 1);
    tick();
    EXPECT_TRUE(first->alive());
  }

  void states_switch_to_each_other() {
    const auto m = spawn("echo_states",
                         "state 1:\n    on enter_state: state = 2\n"
                         "state 2:\n    on enter_state: state = 1\n");
    m->set_state(1);
    EXPECT_EQ(errors(), strings{"Exception in monster 'echo_states' event '6': Script recursion too deep"});
    // Each change is stored after its handlers: the outermost, to 1, last.
    EXPECT_EQ(m->state(), 1);
    EXPECT_EQ(m->frame, 0);
  }

  void equip_equips_itself() {
    spawn("echo_equipper", "on init: player_equip(\"ECHO_CHARM\")\n");
    // Item scripts pass their errors on: the whole chain unwinds to the
    // monster's event, which logs it.
    EXPECT_EQ(errors(), strings{"Exception in monster 'echo_equipper' event '1': Script recursion too deep"});
    EXPECT_TRUE(inv().equipped(item("ECHO_CHARM")));
  }
};

TEST_F(ScriptRecursion, ThroughCreation) { init_creates_its_own_type(); }
TEST_F(ScriptRecursion, ThroughCreationInAChild) { CORVANE_EXPECT_IN_FRESH_PROCESS(init_creates_its_own_type()); }
// Each creation deep inside the blocks the compiler takes: the runs nest no
// deeper than the stack holds.
TEST_F(ScriptRecursion, ThroughCreationInsideDeepBlocksInAChild) {
  CORVANE_EXPECT_IN_FRESH_PROCESS(init_creates_its_own_type("for i in [0]:", 250));
  CORVANE_EXPECT_IN_FRESH_PROCESS(init_creates_its_own_type("if 1:", 250));
}
TEST_F(ScriptRecursion, ThroughStateChanges) { states_switch_to_each_other(); }
TEST_F(ScriptRecursion, ThroughStateChangesInAChild) { CORVANE_EXPECT_IN_FRESH_PROCESS(states_switch_to_each_other()); }
TEST_F(ScriptRecursion, ThroughEquipping) { equip_equips_itself(); }
TEST_F(ScriptRecursion, ThroughEquippingInAChild) { CORVANE_EXPECT_IN_FRESH_PROCESS(equip_equips_itself()); }

}  // namespace
}  // namespace corvane::vantrel
