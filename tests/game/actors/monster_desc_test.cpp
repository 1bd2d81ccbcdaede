// Monster type files: states and their inheritance, the commands, the
// errors that skip one line, and the type cache.
#include <gtest/gtest.h>

#include "game/script/symbol_table.hpp"
#include "game/ui/sound_registry.hpp"
#include "monster_fixture.hpp"
#include "support/fresh_process.hpp"
#include "support/memory_bound.hpp"
#include "support/unused_name.hpp"
#include "util/exception.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

// The tests write a type's text through load_type and look at the states parsed from it. Many
// compare pointers, not contents: slots that are equal share one state object, so a change that
// copied states instead would fail here.
class MonsterTypes : public testing::MonsterTest {
 protected:
  // Slot 0 is the top level only while the text has no block numbered 0 or 16, as either would
  // take that slot. None of the texts in these tests has one.
  static const MonsterStateDesc& top(const MonsterDesc& type) { return *type.states[0]; }
};

TEST_F(MonsterTypes, WithoutStateBlocksEveryStateIsTheTopLevel) {
  const MonsterDesc& type = load_type("flat", "solid\nwidth 20\n");
  EXPECT_FALSE(type.has_dying_state);
  // Pointer equality: the sixteen slots share one object rather than hold sixteen equal copies.
  for (const auto& state : type.states) EXPECT_EQ(state, type.states[0]);
  EXPECT_EQ(top(type).depth, 0);
  EXPECT_EQ(top(type).parent, nullptr);
  EXPECT_EQ(top(type).width, 20);
  EXPECT_EQ(type.name, "flat");
  EXPECT_EQ(type.z, 16);
}

TEST_F(MonsterTypes, ANumberedBlockIsThatStateAndTheRestKeepTheTopLevel) {
  // The order of the lines matters: width stands before the block and is inherited by it, while
  // alignment stands after it and comes too late.
  const MonsterDesc& type = load_type("only3",
                                      "width 20\n"
                                      "state 3:\n"
                                      "    height 10\n"
                                      "alignment 5\n");
  EXPECT_FALSE(type.has_dying_state);
  const MonsterStateDesc& three = *type.states[3];
  // The parent is the top-level object itself, and depth counts the steps up to it.
  EXPECT_EQ(three.parent, type.states[0]);
  EXPECT_EQ(three.depth, 1);
  EXPECT_EQ(three.width, 20);
  EXPECT_EQ(three.height, 10);
  // Commands after the block shape the top level only.
  EXPECT_EQ(three.alignment, 2);
  EXPECT_EQ(top(type).alignment, 5);
  // The block's height of 10 does not leak out, so the top level keeps the default 32.
  EXPECT_EQ(top(type).height, 32);
  for (int s = 0; s < monster_state_count; ++s)
    if (s != 3) {
      EXPECT_EQ(type.states[s], type.states[0]) << s;
    }
}

TEST_F(MonsterTypes, StateNumbersTakeTheirLowFourBitsAndFifteenIsTheDyingState) {
  // 17 & 15 is 1, so the first and the last block both name state 1, and the last one wins with
  // width 7. State 15 stands inside state 2 to show that a nested block still fills its own slot
  // in the table.
  const MonsterDesc& type = load_type("wrapped",
                                      "state 17:\n"
                                      "    width 1\n"
                                      "state 2:\n"
                                      "    state 15:\n"
                                      "        width 15\n"
                                      "state 1:\n"
                                      "    width 7\n");
  EXPECT_TRUE(type.has_dying_state);
  // A later block of the same number replaces the earlier.
  EXPECT_EQ(type.states[1]->width, 7);
  EXPECT_EQ(type.states[15]->width, 15);
  // Nesting decides the parent, not the number: top level 0, state 2 at depth 1, state 15 at depth
  // 2.
  EXPECT_EQ(type.states[15]->parent, type.states[2]);
  EXPECT_EQ(type.states[15]->depth, 2);
}

TEST_F(MonsterTypes, AnUnnumberedGroupPassesItsCommandsOnAndIsNoState) {
  // The group fills no slot, so it can be reached only as the parent of the state inside it.
  const MonsterDesc& type = load_type("grouped",
                                      "state:\n"
                                      "    width 12\n"
                                      "    state 2:\n"
                                      "        height 8\n");
  const MonsterStateDesc& two = *type.states[2];
  EXPECT_EQ(two.width, 12);
  EXPECT_EQ(two.height, 8);
  // The group counts as a level: it is at depth 1, which puts state 2 at depth 2.
  EXPECT_EQ(two.depth, 2);
  // An ASSERT, since the next line reads through this pointer.
  ASSERT_NE(two.parent, nullptr);
  EXPECT_EQ(two.parent->parent, type.states[0]);
  for (int s = 0; s < monster_state_count; ++s)
    if (s != 2) {
      EXPECT_EQ(type.states[s], type.states[0]) << s;
    }
  // The group's width 12 reaches the states inside it but not the level around it.
  EXPECT_EQ(top(type).width, 32);
}

TEST_F(MonsterTypes, ANestedStateInheritsUpdateButNotEnterOrLeave) {
  // The top level has handlers for four events and state 1 gives only its own for interact, so
  // each way of taking over a handler shows once: shared, dropped or replaced.
  const MonsterDesc& type = load_type("inherits",
                                      "on update: frame = 1\n"
                                      "on enter_state: frame = 2\n"
                                      "on leave_state: frame = 3\n"
                                      "on interact: frame = 4\n"
                                      "state 1:\n"
                                      "    on interact: frame = 5\n");
  const MonsterStateDesc& one = *type.states[1];
  // An inherited handler is the same compiled code, so the code pointers are equal. The check for
  // null below rules out that both are merely empty.
  EXPECT_EQ(one.handlers[event_update].code, top(type).handlers[event_update].code);
  EXPECT_NE(one.handlers[event_update].code, nullptr);
  EXPECT_EQ(one.handlers[event_enter_state].code, nullptr);
  EXPECT_EQ(one.handlers[event_leave_state].code, nullptr);
  // The top level did compile its enter handler, so the null in state 1 comes from the inheritance
  // rule and not from a line that failed.
  EXPECT_NE(top(type).handlers[event_enter_state].code, nullptr);
  EXPECT_NE(one.handlers[event_interact].code, top(type).handlers[event_interact].code);
}

TEST_F(MonsterTypes, MasksTouchDamageAndFlags) {
  // The test reads the log, and errors are logged only while a file is parsed. A cached name would
  // log nothing, so a repeat in the same process needs an unused name.
  const MonsterDesc& type = load_type(corvane::testing::unused_name("masks"),
                                      "resist fire cold\n"
                                      "vulnerable light\n"
                                      "immune all\n"
                                      "touch_damage 3\n"
                                      "boss\n"
                                      "no_leave\n"
                                      "state 1:\n"
                                      "    resist acid\n"
                                      "    immune\n"
                                      "    touch_damage 3 fire\n"
                                      "    splatter green\n"
                                      "    z 9\n"
                                      "    damage_all solid\n");
  const MonsterStateDesc& t = top(type);
  // A damage type is a bit number in the masks: fire is 6, cold 0, light 2 and acid 5.
  EXPECT_EQ(t.resist, (1u << 6) | 1u);
  EXPECT_EQ(t.vulnerable, 1u << 2);
  EXPECT_EQ(t.immune, 0xffffffffu);
  EXPECT_EQ(t.touch_damage, 3);
  // Without a word after the amount the type is 3; "fire" in state 1 makes it 6, the same number
  // as its mask bit.
  EXPECT_EQ(t.touch_damage_type, 3);
  EXPECT_EQ(t.flags, 0x800 | 0x400 | 0x40);
  const MonsterStateDesc& one = *type.states[1];
  // A resist line replaces the inherited mask instead of adding to it: fire and cold are gone and
  // only acid is left.
  EXPECT_EQ(one.resist, 1u << 5);
  // State 1 has no vulnerable line, so it keeps the light bit from the top level.
  EXPECT_EQ(one.vulnerable, 1u << 2);
  // A bare "immune" names no type and so clears the inherited mask.
  EXPECT_EQ(one.immune, 0u);
  EXPECT_EQ(one.touch_damage_type, 6);
  EXPECT_TRUE(one.green_blood);
  EXPECT_FALSE(t.green_blood);
  // "z" is the type's, whichever block it stands in.
  EXPECT_EQ(type.z, 9);
  // The flag line with a word after it is an error: its flag stays.
  EXPECT_EQ(one.flags, t.flags | 0x8);
  EXPECT_EQ(testing::logged_errors(log), strings{"expected newline"});
}

// Each nested state shares the layers of the one around it until it gives
// its own: 350 states deep under 10,001 layers cost the file, not 350 copies
// of the layers.
TEST_F(MonsterTypes, NestedStatesShareTheirParentsLayers) {
  // The text is about 124,000 bytes: some 60,000 for the layers and 61,075 spaces of indentation
  // (0 to 349 added up). One layer list per state would come to about 3.5 million layers, which
  // the bound is there to catch. Only the innermost state is numbered, so states[1] is the one at
  // depth 350, and its layer list must be the top level's own.
  CORVANE_EXPECT_WITHIN_MEMORY(32, {
    std::string text = "appearance";
    for (int i = 0; i < 10000; ++i) text += " a 0 |";
    text += " a 0\n";
    constexpr int depth = 350;
    for (int d = 0; d < depth; ++d)
      text += std::string(static_cast<std::size_t>(d), ' ') + (d == depth - 1 ? "state 1:\n" : "state:\n");
    text += std::string(depth, ' ') + "width 1\n";
    EXPECT_GT(text.size(), 120000u);
    const MonsterDesc type = parse_monster_desc(text, "nested.txt");
    EXPECT_EQ(type.states[1]->depth, depth);
    EXPECT_EQ(type.states[1]->width, 1);
    EXPECT_EQ(type.states[1]->layers, top(type).layers);
    EXPECT_EQ(top(type).layers->size(), 10001u);
  });
}

TEST_F(MonsterTypes, AppearanceLayersAndCorpsePictures) {
  // The numbers after a tile's index are its offsets, as in "actor8 3 4 5": tile 3 at 4,5. State 2
  // gives its own appearance and takes none of the top level's layers.
  const MonsterDesc& type = load_type("looks",
                                      "appearance actor8 0 | actor8 - 1\n"
                                      "state 1:\n"
                                      "    appearance actor8 ! + 1 2\n"
                                      "state 2:\n"
                                      "    appearance actor8 3 4 5 | actor16x8 - - 9 1 6 7\n"
                                      "    corpse gibs 4\n"
                                      "state 3:\n"
                                      "    corpse gibs 4 5 6 7\n"
                                      "    splatter blue\n");
  // Writes a layer as text, so that a failed comparison shows its fields. The corpse checks wrap a
  // bare tile in a layer with offsets 0; the "at 0,0" there says nothing about the corpse's own
  // offsets.
  auto layer = [](const monster_layer& l) {
    return l.tile.tileset + " " + std::to_string(l.tile.index) + " flags " + std::to_string(l.tile.flags) + " at " +
           std::to_string(l.x_offset) + "," + std::to_string(l.y_offset);
  };
  auto layers = [&](int state) {
    strings out;
    for (const monster_layer& l : *type.states[state]->layers) out.push_back(layer(l));
    return out;
  };
  // A single "-" sets flag 64, the same flag the mirrored corpse picture has below.
  EXPECT_EQ(layers(0), (strings{"actor8 0 flags 0 at 0,0", "actor8 1 flags 64 at 0,0"}));
  EXPECT_EQ(layers(1), (strings{"actor8 2 flags 1152 at 0,0"}));
  EXPECT_EQ(layers(2), (strings{"actor8 3 flags 0 at 4,5", "actor16x8 1 flags 0 at 6,7"}));
  // The last corpse line holds: two pictures, offsets on its state.
  EXPECT_EQ(layer({type.corpse[0], 0, 0}), "gibs 4 flags 0 at 0,0");
  EXPECT_EQ(layer({type.corpse[1], 0, 0}), "gibs 5 flags 0 at 0,0");
  EXPECT_EQ(type.states[3]->corpse_x, 6);
  EXPECT_EQ(type.states[3]->corpse_y, 7);
  // The pictures belong to the type but the offsets to the state, so state 2, whose corpse line
  // gives no offsets, has 0 although state 3 has 6 and 7.
  EXPECT_EQ(type.states[2]->corpse_x, 0);
  // "blue" is accepted without an error, as the empty log below shows, and leaves the flag off.
  EXPECT_FALSE(type.states[3]->green_blood);
  EXPECT_EQ(testing::logged_errors(log), strings{});

  // Three numbers are one picture and its offsets, where four are two pictures and their offsets.
  // A single picture serves twice: mirrored (flag 64) in slot 0 and plain in slot 1.
  const MonsterDesc& mirrored = load_type("one_corpse", "corpse gibs 4 8 9\n");
  EXPECT_EQ(layer({mirrored.corpse[0], 0, 0}), "gibs 4 flags 64 at 0,0");
  EXPECT_EQ(layer({mirrored.corpse[1], 0, 0}), "gibs 4 flags 0 at 0,0");
  EXPECT_EQ(mirrored.states[0]->corpse_x, 8);
}

TEST_F(MonsterTypes, SizesOffsetsSpeechAlignmentAndMusic) {
  // Sizes may be written in hex: 0x10 is 16. Offsets may be negative.
  const MonsterDesc& type = load_type("sized",
                                      "width 0x10\nheight 24\nx_offset -3\ny_offset 5\ncorner_cutoff 4\n"
                                      "speech_offset 7 -9\nalignment 0\nmusic tunnels\n");
  const MonsterStateDesc& t = top(type);
  EXPECT_EQ(std::vector<int>({t.width, t.height, t.x_offset, t.y_offset, t.corner_cutoff, t.speech_x, t.speech_y,
                              t.alignment}),
            std::vector<int>({16, 24, -3, 5, 4, 7, -9, 0}));
  EXPECT_EQ(t.music.song(), get_music("tunnels"));
}

TEST_F(MonsterTypes, ABadLineIsOneErrorAndTheLinesAfterItApply) {
  // Good lines stand between the bad ones, and the last line is a good one, so a parser that gave
  // up early would show. The name must be unused, since a cached type would log no errors.
  const MonsterDesc& type = load_type(corvane::testing::unused_name("typos"),
                                      "widht 10\n"
                                      "height 10\n"
                                      "sold\n"
                                      "resist fire plasma\n"
                                      "immune acid , cold\n"
                                      "on wobble: frame = 1\n"
                                      "on update: frame = 2\n"
                                      "state 1:\n"
                                      "    on update: frame = 1 +\n"
                                      "width x\n"
                                      "state 2\n"
                                      "    alignment 4\n"
                                      "appearance actor8 1 | 7\n"
                                      "touch_damage 2 fire\n");
  // An ASSERT, as the lines below index the list. The nine errors come in the order of the lines;
  // number 5 is the compile error of "frame = 1 +".
  ASSERT_EQ(testing::logged_errors(log).size(), 9u);
  const strings errors = testing::logged_errors(log);
  EXPECT_EQ(errors[0], "Invalid monster command");
  EXPECT_EQ(errors[1], "Invalid monster command");
  EXPECT_EQ(errors[2], "Illegal damage type: 'plasma'");
  // An unknown damage type ends its line, but fire was read before it and stays in the resist
  // mask.
  EXPECT_EQ(errors[3], "expected word");
  EXPECT_EQ(errors[4], "Illegal event name: 'wobble'");
  EXPECT_EQ(errors[6], "Expected numeric literal");
  EXPECT_EQ(errors[7], "expected symbol ':'");
  EXPECT_EQ(errors[8], "expected word");
  const MonsterStateDesc& t = top(type);
  EXPECT_EQ(t.height, 10);
  // Neither "widht 10" nor "width x" changes the width, so the default stays.
  EXPECT_EQ(t.width, 32);
  EXPECT_EQ(t.flags, 0);
  EXPECT_EQ(t.resist, 1u << 6);
  // What the line read before its error stays.
  EXPECT_EQ(t.immune, 1u << 5);
  // The layer before the "|" had been read in full when the 7 failed, so it is kept.
  EXPECT_EQ(t.layers->size(), 1u);
  // Comes from the last line, which shows that parsing went on past the ninth error.
  EXPECT_EQ(t.touch_damage_type, 6);
  // The block of the state line without ":" is skipped with it.
  EXPECT_EQ(t.alignment, 2);
  EXPECT_EQ(type.states[2], type.states[0]);
  // The handler that failed to compile is the inherited one.
  EXPECT_EQ(type.states[1]->handlers[event_update].code, t.handlers[event_update].code);
  EXPECT_NE(t.handlers[event_update].code, nullptr);
}

TEST_F(MonsterTypes, ASecondRequestReturnsTheCachedTypeWithoutReading) {
  const MonsterDesc& first = load_type("cached", "width 3\n");
  // The file now says 4, so a second read would show in the width.
  testing::monster_content().put_monster("cached", "width 4\n");
  EXPECT_EQ(load_monster_desc("cached"), &first);
  EXPECT_EQ(first.states[0]->width, 3);
}

TEST_F(MonsterTypes, AMissingFileThrowsAndIsReadAgainNextTime) {
  // The name must never have been loaded in this process, or the cache would answer and the first
  // call would not throw.
  const std::string name = corvane::testing::unused_name("arrives_later");
  EXPECT_THROW(load_monster_desc(name), file_not_found);
  testing::monster_content().put_monster(name, "width 5\n");
  // A failed load leaves nothing in the cache, so the same name works once the file is there.
  EXPECT_EQ(load_monster_desc(name)->states[0]->width, 5);
}

TEST_F(MonsterTypes, EventNamesMapToTheirNumbers) {
  // The position in this list is the event's number. The loop runs to monster_event_count, so a
  // new event needs its name here at the matching place.
  const strings names{"update", "init", "death", "draw", "interact", "damage", "enter_state", "leave_state", "notify"};
  for (int e = 0; e < monster_event_count; ++e) EXPECT_EQ(monster_event_from_name(names[e]), e);
  // Names are case-sensitive; an unknown one gives -1 and also logs an error.
  EXPECT_EQ(monster_event_from_name("Update"), -1);
  EXPECT_EQ(testing::logged_errors(log), strings{"Illegal event name: 'Update'"});
}

// The table grows on the first load of the process, failed or not.
void expect_the_table_extended_by_the_first_load() {
  // Held by reference over the failed load, so the later checks see the same table grow: 41 names
  // before, 53 after, twelve built-ins more.
  const symbol_table& table = monster_symbol_table();
  EXPECT_EQ(table.names().size(), 41u);
  EXPECT_TRUE(table.object_context());
  EXPECT_THROW(load_monster_desc("no_such_monster"), file_not_found);
  ASSERT_EQ(table.names().size(), 53u);
  EXPECT_EQ(table.self_members().size(), 28u);
  EXPECT_TRUE(table.is_self_member(qstring("play_displaced_sound")));
  // Self members can be used in a script by their bare name; face is not one of them and is called
  // as "@face".
  EXPECT_FALSE(table.is_self_member(qstring("face")));
  const strings builtins{"player_is_below", "face_player",    "horiz_player_dist", "vert_player_dist",
                         "facing_player",   "player_facing_self", "draw_bar",      "draw_thread",
                         "there_is_no_inferno", "player_ducking", "intersects_player", "event"};
  for (std::size_t i = 0; i < builtins.size(); ++i) {
    const symbol_info& info = table.symbols().at(builtins[i]);
    // The ids follow on from the first 41 names in this order: player_is_below is 41 and event is
    // 52.
    EXPECT_EQ(info.id, static_cast<int>(41 + i));
    EXPECT_FALSE(info.assignable);
    const int args = builtins[i] == "draw_bar" ? 5 : builtins[i] == "draw_thread" ? 1 : 0;
    EXPECT_EQ(info.min_args, args);
    EXPECT_EQ(info.max_args, args);
  }
  // A second load, failed as well, must not add the names again.
  EXPECT_THROW(load_monster_desc("no_such_monster"), file_not_found);
  EXPECT_EQ(table.names().size(), 53u);
}

TEST(MonsterSymbols, TheFirstLoadExtendsTheTableOnceEvenWhenItFails) {
  // Other tests in this process have loaded types already, which would have extended the table
  // before its 41 names could be counted.
  CORVANE_EXPECT_IN_FRESH_PROCESS(expect_the_table_extended_by_the_first_load());
}

}  // namespace
}  // namespace corvane::vantrel
