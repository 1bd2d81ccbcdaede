// The game's built-ins that compute or act on the game state, run from
// compiled scripts.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/script/game_symbols.hpp"
#include "game/script/list_object.hpp"
#include "game/script/scripting_error.hpp"
#include "game_script_fixture.hpp"
#include "support/log_capture.hpp"
#include "support/world/world_harness.hpp"
#include "support/ui_fixtures.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {
namespace {

using testing::evaluate;
using testing::run_game_script;

// Scripts and tests work on the same state behind game::current(). A test can therefore set fields
// directly, run a script and read the fields back, and several tests put back what they changed at
// their end.
class ScriptBuiltins : public testing::GameScriptTest {};

// In div_round halves go upwards: 2.5 gives 3, but -2.5 gives -2. A negative exponent gives 1,
// just as exponent 0 does. Results wrap at 32 bits, so pow(2, 31) and the absolute value of
// INT_MIN are both INT_MIN, and 3 to the power 2147483647 is the inverse of 3 modulo 2^32, which
// reads as -1431655765. A list after the first argument is passed over: min(4, [0], 9, 2) is 2,
// not 0.
TEST_F(ScriptBuiltins, IntegerBuiltinsInWrappingArithmetic) {
  struct expectation {
    const char* expression;
    int result;
  };
  const expectation table[] = {
      {"div_round(7, 2)", 4},   {"div_round(5, 2)", 3},     {"div_round(-5, 2)", -2},
      {"div_round(1, 3)", 0},   {"div_round(2, 3)", 1},     {"div_round(-7, -2)", 4},
      {"pow(3, 0)", 1},         {"pow(0, 0)", 1},           {"pow(2, -1)", 1},
      {"pow(2, 10)", 1024},     {"pow(2, 31)", INT_MIN},    {"pow(3, 2147483647)", -1431655765},
      {"pow(-2, 3)", -8},       {"abs(-2)", 2},             {"abs(-2147483647 - 1)", INT_MIN},
      {"abs(5)", 5},            {"min(5, 3, 9)", 3},        {"max(5, 3, 9)", 9},
      {"max(1, [7], 4)", 4},    {"min(4, [0], 9, 2)", 2},   {"min(3, 3)", 3},
  };
  for (const expectation& e : table) EXPECT_EQ(evaluate(e.expression).to_int(), e.result) << e.expression;
}

TEST_F(ScriptBuiltins, MinAndMaxReturnAFirstArgumentHoldingAnObject) {
  // The first argument comes back as the same object and not as a copy, so appending through m
  // also changes l. The 0 is not compared with it.
  const value least = run_game_script("l = [1, 2]\nm = min(l, 0)\nm.append(3)\nreturn l\n");
  ASSERT_TRUE(least.object_ref());
  EXPECT_EQ(least.to_string(), "[1, 2, 3]");
  EXPECT_EQ(evaluate("max(\"text\", 9)").to_string(), "text");
}

TEST_F(ScriptBuiltins, FailuresOfTheIntegerBuiltinsPassOutOfTheScript) {
  // A zero divisor, also when 2b wraps to 0.
  EXPECT_THROW(evaluate("div_round(1, 0)"), scripting_error);
  // Twice -2^31 is -2^32, which leaves 0 in 32 bits, so this divisor fails although it is not zero
  // itself.
  EXPECT_THROW(evaluate("div_round(1, -2147483647 - 1)"), scripting_error);
  try {
    evaluate("abs([1])");
    FAIL();
  } catch (const scripting_error& e) {
    EXPECT_STREQ(e.what(), "object not convertible to int");
  }
  // Too few arguments compile (the count is only logged) and fail on the
  // read, never reading past the arguments.
  corvane::testing::log_capture log;
  EXPECT_THROW(evaluate("div_round(1)"), std::out_of_range);
  EXPECT_TRUE(log.contains(log_error, "Invalid number of arguments for 'div_round'"));
  // Calling by id goes round the compiler and its argument count check. The single argument leaves
  // set_room without its room number, and the read itself has to notice that.
  GenericExecutionContext context(nullptr, value());
  EXPECT_THROW(context.call_function(static_cast<int>(game_builtin::set_room), {make_string("map")}),
               std::out_of_range);
}

TEST_F(ScriptBuiltins, RandDrawsFromTheGamesGenerator) {
  // The expected numbers are drawn first, then the generator is seeded the same way again. The
  // script must take exactly one draw per call and in the same order, or every later comparison
  // shifts.
  game::seams::reseed_random(77);
  std::vector<unsigned> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(game::random(6));
  // This is the twenty-first draw, so rand(0) may be checked only after the twenty calls of
  // rand(6). The raw value is unsigned and is compared after conversion to int, where it may be
  // negative.
  const unsigned raw = game::random(0);
  game::seams::reseed_random(77);
  for (int i = 0; i < 20; ++i) {
    const int n = evaluate("rand(6)").to_int();
    EXPECT_EQ(n, static_cast<int>(expected[static_cast<std::size_t>(i)]));
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 6);
  }
  EXPECT_EQ(evaluate("rand(0)").to_int(), static_cast<int>(raw));
}

TEST_F(ScriptBuiltins, TheAssignableVariables) {
  game::state& s = game::current();
  s.max_mana = 5;
  s.max_life = 7;
  // mmp stands for max_mana and mhp for max_life, so 5 + 7 * 100 gives 705.
  EXPECT_EQ(run_game_script("return mmp + mhp * 100\n").to_int(), 705);
  // An assignment yields the value assigned, which lets x and mmp both become 20 in one line; mhp
  // then becomes 21.
  EXPECT_EQ(run_game_script("x = mmp = 20\nmhp = x + 1\nreturn x\n").to_int(), 20);
  EXPECT_EQ(s.max_mana, 20);
  EXPECT_EQ(s.max_life, 21);
  // "arg" is the value the run started with, and can be replaced.
  EXPECT_EQ(run_game_script("return arg\n", 9).to_int(), 9);
  EXPECT_EQ(run_game_script("arg = arg + 1\nreturn arg\n", 9).to_int(), 10);
  // The same assignments made directly on the context must also return the new value, since
  // chained assignments depend on it.
  GenericExecutionContext context(nullptr, 3);
  EXPECT_EQ(context.set_variable(static_cast<int>(game_builtin::mmp), 20).to_int(), 20);
  EXPECT_EQ(context.set_variable(static_cast<int>(game_builtin::arg), 4).to_int(), 4);
  EXPECT_EQ(context.arg.to_int(), 4);
}

TEST_F(ScriptBuiltins, UnknownIdsAreLoggedAndGiveZero) {
  GenericExecutionContext context(nullptr, 3);
  corvane::testing::log_capture log;
  // rand is a known id but names a function, so it is refused as a variable just like the unknown
  // 41. The two calls log different texts, and the -1 below covers an id under the range. The
  // context's arg must stay at 3 throughout.
  EXPECT_EQ(context.set_variable(static_cast<int>(game_builtin::rand), 1).to_int(), 0);
  EXPECT_EQ(context.set_variable(41, 1).to_int(), 0);
  EXPECT_EQ(context.call_function(41, {}).to_int(), 0);
  EXPECT_EQ(context.call_function(-1, {}).to_int(), 0);
  EXPECT_EQ(log.texts(log_error), (std::vector<std::string>{"Invalid variable id.", "Invalid variable id.",
                                                             "Invalid id.", "Invalid id."}));
  EXPECT_EQ(context.arg.to_int(), 3);
}

TEST_F(ScriptBuiltins, GlobalsAreTheGameVariables) {
  game::game_variable("counter") = 5;
  // Reading $unset creates it with the value 0 instead of failing, and $fresh takes that 0. The
  // lookups with at() below would throw if either entry were absent.
  EXPECT_EQ(run_game_script("$counter = $counter + 2\n$fresh = $unset\nreturn $counter\n").to_int(), 7);
  EXPECT_EQ(game::current().game_variables.at("counter"), 7);
  EXPECT_EQ(game::current().game_variables.at("unset"), 0);
  EXPECT_EQ(game::current().game_variables.at("fresh"), 0);
  // The game variables hold integers only, so a list cannot be stored in one.
  EXPECT_THROW(run_game_script("$g = [1]\n"), scripting_error);
  game::current().game_variables.clear();
}

// A compiled script notes where its globals live and keeps the notes
// between runs: after the variables were cleared, replaced or loaded, a run
// must still read and write the game's own.
TEST_F(ScriptBuiltins, AScriptRunAgainFindsTheGameVariablesAnew) {
  static const symbol_table symbols(false);
  std::vector<token> tokens;
  tokenize("$counter = $counter + 1\nreturn $counter\n", tokens, "test.txt");
  // The block is compiled once and executed many times, each time with a new context. Anything
  // carried from one run to the next thus comes from the block itself or from the game variables.
  const code_block block = compile(symbols, token_cursor(tokens), {});
  const auto run = [&block] {
    GenericExecutionContext context(nullptr, value());
    return block.execute(context, {}).to_int();
  };
  // This refers to the map inside the game state, so the changes below replace its contents while
  // the map object stays in place.
  game::game_variable_map& variables = game::current().game_variables;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(run(), 2);
  // Clearing destroys the entry the earlier runs used. The next run must create a new one and
  // count from 0, giving 1.
  variables.clear();
  EXPECT_EQ(run(), 1);
  variables = {{"counter", 10}};
  EXPECT_EQ(run(), 11);
  game::game_variable_map loaded;
  loaded["counter"] = 20;
  // Moving may hand over the other map's entries, so a reference kept from before the move would
  // no longer lead to this counter. Finding 20 and writing 21 shows that the lookup was made
  // again.
  variables = std::move(loaded);
  EXPECT_EQ(run(), 21);
  EXPECT_EQ(variables.at("counter"), 21);
  variables.clear();
}

TEST_F(ScriptBuiltins, LevelFlagsDoorsAndThePendingLevel) {
  game::state& s = game::current();
  // Flags are kept per level name, and set_flag adds to the current level, here "test/room". The
  // second level is filled beforehand to show that clearing without a name leaves it alone.
  s.level_flags["other/room"] = {1, 2};
  run_game_script("set_flag(5)\nset_flag(6)\nopen_door(3)\nenter_level(\"caves/deep\", 2)\n");
  EXPECT_EQ(s.level_flags.at("test/room"), (std::set<int>{5, 6}));
  EXPECT_TRUE(game::door_open(3));
  // enter_level records the name and the entry number in the pending fields, which the test reads
  // directly.
  EXPECT_EQ(s.pending_level_name, "caves/deep");
  EXPECT_EQ(s.pending_level_entry, 2);
  run_game_script("clear_level_flags()\n");
  // Clearing empties the level's set but keeps its entry in the map, so at() still finds it.
  EXPECT_TRUE(s.level_flags.at("test/room").empty());
  EXPECT_EQ(s.level_flags.at("other/room").size(), 2u);
  run_game_script("clear_level_flags(\"other/room\")\n");
  EXPECT_TRUE(s.level_flags.at("other/room").empty());
  s.pending_level_name.clear();
}

TEST_F(ScriptBuiltins, SaveGameStateRefillsLifeAndManaThenAsksForASnapshot) {
  game::state& s = game::current();
  s.life = 3;
  s.max_life = 40;
  s.mana = 0;
  s.max_mana = 12;
  // The flag starts out false so that the script alone can have raised it. The snapshot is only
  // requested by this built-in; the test sees the flag and not a finished snapshot.
  s.snapshot_requested = false;
  run_game_script("save_game_state()\n");
  EXPECT_EQ(s.life, 40);
  EXPECT_EQ(s.mana, 12);
  EXPECT_TRUE(s.snapshot_requested);
  s.snapshot_requested = false;
}

TEST_F(ScriptBuiltins, ThePlayerTheFrameAndTheLevelsKind) {
  // Without a player the result holds no object and reads as 0, so a script can test it like a
  // number.
  EXPECT_EQ(evaluate("player()").object_ref(), nullptr);
  EXPECT_EQ(evaluate("player()").to_int(), 0);
  const object_ptr heroine(testing::make_box(10, 10));
  game::set_player(heroine);
  EXPECT_EQ(evaluate("player()").object_ref(), heroine);
  game::set_player(nullptr);

  game::current().frame_count = 1234;
  EXPECT_EQ(evaluate("game_frame()").to_int(), 1234);
  game::current().frame_count = 0;

  EXPECT_EQ(evaluate("is_current_level_overland()").to_int(), 0);  // no level
  const auto level = boost::make_shared<Level>();
  // A wrapping flag alone does not make a level overland. Below, the overland flag still counts
  // when it is combined with another one.
  level->flags = Level::wraps_horizontally;
  game::set_current_level(level);
  EXPECT_EQ(evaluate("is_current_level_overland()").to_int(), 0);
  level->flags = Level::overland | Level::wraps_vertically;
  EXPECT_EQ(evaluate("is_current_level_overland()").to_int(), 1);
  game::set_current_level(nullptr);
}

TEST_F(ScriptBuiltins, ObjectQueriesGiveNewListsInListOrder) {
  const auto low = testing::make_box(100, 100);
  low->z = 4;
  const auto high = testing::make_box(120, 100);
  high->z = 30;
  const auto far = testing::make_box(1000, 1000);
  // The objects are added out of order on purpose: both lists must give z 4 before z 30, whatever
  // the order of adding.
  game::add_object(high);
  game::add_object(far);
  game::add_object(low);
  // The marked object has been added to the world, so leaving it out is the query's own doing.
  far->mark_dead();
  const value all = evaluate("get_objects()");
  const value near = evaluate("get_objects_in(0, 0, 200, 200)");
  EXPECT_NE(all.object_ref(), near.object_ref());
  const auto& all_list = dynamic_cast<const list_object&>(*all.object_ref());
  const auto& near_list = dynamic_cast<const list_object&>(*near.object_ref());
  // The sizes are asserted before the elements are indexed, because a shorter list would otherwise
  // be read past its end.
  ASSERT_EQ(all_list.elements.size(), 2u);  // the dead one left out
  EXPECT_EQ(all_list.elements[0].object_ref(), object_ptr(low));
  EXPECT_EQ(all_list.elements[1].object_ref(), object_ptr(high));
  ASSERT_EQ(near_list.elements.size(), 2u);
  EXPECT_EQ(near_list.elements[0].object_ref(), object_ptr(low));
  EXPECT_EQ(near_list.elements[1].object_ref(), object_ptr(high));
  // An area with nothing in it gives an empty list rather than no object, so a script can loop
  // over the result unchecked.
  EXPECT_EQ(dynamic_cast<const list_object&>(*evaluate("get_objects_in(0, 0, 50, 50)").object_ref()).elements.size(),
            0u);
  // Each call makes a list of its own, which the script may change.
  EXPECT_EQ(run_game_script("a = get_objects()\na.append(1)\nreturn get_objects().length()\n").to_int(), 2);
}

TEST_F(ScriptBuiltins, TheOverlayTextShowsForAHundredTicksUnlessTold) {
  testing::mount_ui_fixtures();
  game::state& s = game::current();
  run_game_script("set_overlay_text(\"The gate opens.\")\n");
  EXPECT_EQ(s.overlay_text, "The gate opens.");
  EXPECT_EQ(s.overlay_timer, 100);
  run_game_script("set_overlay_text(\"Closed.\", 7)\n");
  EXPECT_EQ(s.overlay_timer, 7);
  // Text, block and timer go together, so all three are reset to leave no half-finished overlay in
  // the shared state.
  s.overlay_text.clear();
  s.overlay_block.reset();
  s.overlay_timer = 0;
}

TEST_F(ScriptBuiltins, SetRoomMovesTheMinimapAndMarksVisitedRooms) {
  testing::world_content content;
  for (const char* map : {"castle", "12"})
    for (const char* file : {".bmp", ".txt"}) content.put_text(std::string("minimaps/") + map + file, "");
  minimap_state& m = game::current().minimap;
  m = minimap_state();
  // The visited rooms are bits of a 32-bit mask, and the bit is the room number modulo 32. Room 3
  // sets bit 3, room 33 sets bit 1, and room -1 becomes the current room without marking any bit.
  run_game_script("set_room(\"castle\", 3)\nset_room(\"castle\", 33)\nset_room(\"castle\", -1)\n");
  EXPECT_EQ(m.current_map, "castle");
  EXPECT_EQ(m.current_room, -1);
  EXPECT_EQ(m.visited.at("castle"), (1u << 3) | (1u << 1));
  // An empty map name still sets the current map and room, but adds no visited entry, so the count
  // stays at one.
  run_game_script("set_room(\"\", 2)\n");
  EXPECT_EQ(m.current_map, "");
  EXPECT_EQ(m.current_room, 2);
  EXPECT_EQ(m.visited.size(), 1u);
  // The map's name is taken as text, whatever the value.
  run_game_script("set_room(12, 31)\n");
  // Room 31 is the highest bit, 1 << 31, which is why the mask has to be unsigned.
  EXPECT_EQ(m.visited.at("12"), 0x80000000u);
  m = minimap_state();
}

// Any plain name is stored, whether or not a minimap draws it; a name
// that could reach outside the minimaps' folder is a script error and
// changes nothing.
TEST_F(ScriptBuiltins, SetRoomStoresAnyPlainNameAndRefusesOthers) {
  testing::world_content content;
  // Here "half" has a picture but no text file, and "nosuch" has neither.
  content.put_text("minimaps/half.bmp", "");
  minimap_state& m = game::current().minimap;
  m = minimap_state();
  for (const char* map : {"nosuch", "half"}) {
    run_game_script(std::string("set_room(\"") + map + "\", 3)\n");
    EXPECT_EQ(m.current_map, map);
    EXPECT_EQ(m.visited.at(map), 1u << 3);
  }
  // Starting from an empty state makes a refused call that stored something before throwing show
  // up in the checks after the loop.
  m = minimap_state();
  // The names cover a climb out of the folder, a separator in the middle, and the folder itself.
  for (const char* map : {"../maps/x", "a/b", "."}) {
    try {
      run_game_script(std::string("set_room(\"") + map + "\", 0)\n");
      ADD_FAILURE() << map;
    } catch (const scripting_error& e) {
      EXPECT_EQ(e.what(), refused_name_message("Minimap", map));
    }
  }
  EXPECT_EQ(m.current_map, "");
  EXPECT_TRUE(m.visited.empty());
}

TEST_F(ScriptBuiltins, TheOverlandCreatorsDoNothingAndGiveZero) {
  const char* const calls[] = {"create_transfer_point(1, 2, 3, 4, 5)", "create_boat(1, 2)", "create_dragon(1, 2)",
                               "create_flying_transfer_point(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)"};
  for (const char* call : calls) {
    const value v = evaluate(call);
    EXPECT_EQ(v.object_ref(), nullptr) << call;
    EXPECT_EQ(v.to_int(), 0) << call;
  }
  // A result of 0 would not prove that nothing happened, so the world and the recorded actor calls
  // are checked as well.
  EXPECT_TRUE(game::object_list().empty());
  EXPECT_TRUE(testing::actors_double().calls.empty());
}

TEST_F(ScriptBuiltins, LogFillsTheFormatInOrderAtTheInformationLevel) {
  corvane::testing::log_capture log;
  run_game_script("log(\"%s found %s coins\", \"Ilvar\", 3)\nlog(\"plain\")\nlog(\"%s\", [1, 2])\n");
  EXPECT_EQ(log.texts(log_info), (std::vector<std::string>{"Ilvar found 3 coins", "plain", "[1, 2]"}));
  // The earlier lines are dropped so that the last check covers only the two failing calls. One
  // has too few arguments and one too many, and neither may log a partly filled line.
  log.clear();
  EXPECT_ANY_THROW(run_game_script("log(\"%s and %s\", 1)\n"));
  EXPECT_ANY_THROW(run_game_script("log(\"%s\", 1, 2)\n"));
  EXPECT_TRUE(log.texts(log_info).empty());
}

TEST_F(ScriptBuiltins, LogTakesNoWidthPrecisionOrPositionAboveAThousand) {
  const struct {
    const char* format;
    std::size_t logged;  // the line's length; 0 for "Script value too large"
  } rows[] = {
      {"%1000s", 1000},         {"%-1000.1000s", 1000}, {"%|1000|", 1000},    {"%1$s%1$s", 2},
      {"%%2000000000%% %s", 14}, {"%2000000000s", 0},    {"%.1001s", 0},       {"%|1001s|", 0},
      {"% 0+1001d", 0},         {"%1001$s", 0},          {"%s%2000000000s", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.format);
    corvane::testing::log_capture log;
    const std::string script = std::string("log(\"") + row.format + "\", 7)\n";
    if (row.logged == 0) {
      try {
        run_game_script(script);
        ADD_FAILURE() << "logged";
      } catch (const scripting_error& e) {
        EXPECT_STREQ(e.what(), "Script value too large");
      }
      EXPECT_TRUE(log.texts(log_info).empty());
    } else {
      run_game_script(script);
      ASSERT_EQ(log.texts(log_info).size(), 1u);
      EXPECT_EQ(log.texts(log_info)[0].size(), row.logged);
    }
  }
}

// The line's greatest length is found before any of it is made: an argument
// a format names many times counts as many times.
TEST_F(ScriptBuiltins, LogRefusesALineThatCouldPassTheStringCap) {
  std::string thousand, eight_mebibytes = "s = \"ab\"\n";
  // Each "%1%" prints the single character 7, so a thousand of them make a line of 1000. One more
  // use is refused, although the line itself would still be short.
  for (int i = 0; i < 1000; ++i) thousand += "%1%";
  // Two bytes doubled 22 times are 2^23 bytes, exactly 8 MiB. That length may be logged once,
  // while naming s twice, or adding the single character 1 to it, goes past the cap.
  for (int i = 0; i < 22; ++i) eight_mebibytes += "s = s + s\n";
  const struct {
    std::string script;
    std::size_t logged;  // the line's length; 0 for "Script value too large"
  } rows[] = {
      {"log(\"" + thousand + "\", 7)\n", 1000},
      {"log(\"" + thousand + "%1%\", 7)\n", 0},
      {eight_mebibytes + "log(\"%s\", s)\n", std::size_t{8} << 20},
      {eight_mebibytes + "log(\"%1%%1%\", s)\n", 0},
      {eight_mebibytes + "log(\"%|1$s|%2%\", s, 1)\n", 0},
  };
  for (const auto& row : rows) {
    // The scripts share long beginnings, so the trace shows the last 40 characters, where they
    // differ. A row shorter than that would make the start position wrap round and substr throw.
    SCOPED_TRACE(row.script.substr(row.script.size() - 40));
    corvane::testing::log_capture log;
    if (row.logged == 0) {
      try {
        run_game_script(row.script);
        ADD_FAILURE() << "logged";
      } catch (const scripting_error& e) {
        EXPECT_STREQ(e.what(), "Script value too large");
      }
      EXPECT_TRUE(log.texts(log_info).empty());
    } else {
      run_game_script(row.script);
      ASSERT_EQ(log.texts(log_info).size(), 1u);
      EXPECT_EQ(log.texts(log_info)[0].size(), row.logged);
    }
  }
}

TEST_F(ScriptBuiltins, AMenuOfMoreThanAThousandEntriesOrAQuarterMebibyteIsRefused) {
  // Spreading k into its own append doubles it in each of the ten rounds, from 1 element to 2^10 =
  // 1024, just above the limit of 1000.
  const std::string k = "k = [0]\nfor i in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]: k.append(*k)\n";
  std::string s = "s = \"ab\"\n";
  // Two bytes doubled 17 times are 2^18 = 262144, exactly the limit. The one-byte entry "x" tips
  // the sum over it, which shows that the entries are added up and not measured singly. Its place
  // before or after s makes no difference.
  for (int i = 0; i < 17; ++i) s += "s = s + s\n";
  const struct {
    std::string script;
    const char* error;
  } rows[] = {
      {k + "story_box_menu(0, \"Pick\", *k)\n", "Too many menu entries: 1024, at most 1000"},
      {k + "buy_menu(*k)\n", "Too many menu entries: 1024, at most 1000"},
      {s + "story_box_menu(0, \"Pick\", s, \"x\")\n", "Menu entries too long: more than 262144 bytes"},
      {s + "buy_menu(\"x\", s)\n", "Menu entries too long: more than 262144 bytes"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.script.substr(row.script.size() - 30));
    try {
      // No key presses are scripted here, so the refusal has to come before a menu opens and waits
      // for the reader.
      run_game_script(row.script);
      ADD_FAILURE() << "shown";
    } catch (const scripting_error& e) {
      EXPECT_STREQ(e.what(), row.error);
    }
  }
}

}  // namespace
}  // namespace corvane::vantrel
