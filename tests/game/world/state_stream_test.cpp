/*
 * Checks that the game state survives the trip through the byte stream that save_state writes and
 * load_state reads. The basic pattern fills the global state, saves it to a string, scrambles the
 * state and loads the string, so that a value is right only if the load set it. Streams of older
 * versions come from a fresh save with its version byte changed and its last items cut off, which
 * needs those items empty so that their size is known. Hand-made object lists are joined to the
 * tail of a saved empty state.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <string>
#include <vector>

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/ui/formatted_text.hpp"
#include "game/world/hud.hpp"
#include "game/world/speech_bubble.hpp"
#include "game/world/state_stream.hpp"
#include "level_fixture.hpp"
#include "recording_actors.hpp"
#include "support/memory_bound.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;
using testing::box_entity;
using testing::test_player;

// An object the area queries never find.
class hidden_entity : public box_entity {
 public:
  // Keeps the object in object_list but out of query_list, so the round trip can tell that the
  // load sorts the objects again instead of copying one list to the other.
  bool is_queryable() const override { return false; }
};
// A static object, so the class is registered under this name before a test runs; the round trip
// must get a hidden_entity back from the stream.
const savegame_class<hidden_entity> hidden_registration("test_hidden_entity");

class StateStream : public testing::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    put_map("snap_map", {"..........", "..........", "..........", "..........", ".........."});
    // Area "snap" with room "r" gives the level name "snap/r", which a load has to find again.
    content.put_area("snap", "name \"snap land\"\nroom r:\n    layer snap_map primary\n");
    game::current().level_name = "snap/r";
    game::set_current_level(find_level("snap/r"));
  }
  void TearDown() override {
    clear_gated_items();
    game::current().snapshot.clear();
    testing::actors_double().inventory.clear();
    LevelTest::TearDown();
  }

  // A state with something in every item of the stream.
  void fill_state() {
    game::state& s = game::current();
    first = new box_entity(40, 8);
    hero = new test_player(64, 32);
    hidden = new hidden_entity;
    game::add_object(first);
    game::add_object(hero);
    game::add_object(hidden);
    // The player is in the object list too, so a load must give one shared object, not a second
    // copy.
    game::set_player(hero);
    s.frame_count = 77;
    game::set_view(32, 16);
    testing::actors_double().inventory = {{"MANA_POTION", 3}};
    s.level_flags = {{"snap/r", {9, 2}}, {"other/x", {}}};
    s.game_variables = {{"gold", 12}, {"apples", -4}};
    s.door_timers[0] = 5;
    s.door_timers[15] = 31;
    s.life = 6, s.max_life = 10, s.mana = 2, s.max_mana = 8;
    s.spawned_tiles = {{1, 2}, {0, 3}};
    game::set_overlay_text("Beware", 40);
    s.last_overlay_text = "snap land";
    s.minimap.set_room("north", 3);
    s.speech_bubbles.push_back(
        boost::make_shared<speech_bubble>(nullptr, 0, 0, "Hello", 0xffffff, false, nullptr, 0, strings{}));
  }

  // Everything the stream holds and the load derives, made different.
  void scramble_state() {
    game::state& s = game::current();
    game::clear_objects();
    game::add_object(object_ptr(new box_entity(1, 1)));
    game::set_player(nullptr);
    s.frame_count = 0;
    s.view_x = s.view_y = 0;
    // 99 differs from both the scrambled view and the saved one, so 32 and 16 can appear here only
    // if the load sets them.
    s.previous_view_x = s.previous_view_y = 99;
    testing::actors_double().inventory = {{"HEALING_POTION", 1}};
    s.level_flags = {{"gone", {1}}};
    s.game_variables = {{"gone", 1}};
    s.door_timers = {};
    s.life = s.max_life = s.mana = s.max_mana = 0;
    s.spawned_tiles = {{7, 7}};
    s.overlay_text = "stale";
    s.overlay_timer = 3;
    s.last_overlay_text = "stale";
    s.minimap = minimap_state{};
    s.minimap.set_room("south", 1);
    s.speech_bubbles.clear();
    s.speech_bubbles.push_back(
        boost::make_shared<speech_bubble>(nullptr, 0, 0, "Stale", 0, false, nullptr, 0, strings{}));
    // fill_state sets neither this name nor the flag below, yet a load must end with no level
    // pending and the game running.
    s.pending_level_name = "snap/r";
    s.game_ended = true;
  }

  static std::string save(const std::string& id = "state_snapshot") {
    std::string stream;
    serializer out(stream, id);
    game::save_state(out);
    return stream;
  }

  static void load(const std::string& stream, const std::string& id = "state_snapshot") {
    deserializer in(stream, id);
    game::load_state(in);
  }

  // The stream as an older version wrote it: the version lowered and the
  // items that version lacks cut from the end.
  static std::string older(std::string stream, std::uint8_t version, std::size_t cut) {
    // The version takes the four bytes after the magic, highest first, so a small number such as
    // 12 sits in the fourth alone.
    stream[stream_magic_size + 3] = static_cast<char>(version);
    stream.resize(stream.size() - cut);
    return stream;
  }

  // The bytes of items 11 to 15 when all of them are empty.
  static std::size_t empty_tail_size() {
    // Measured rather than counted by hand: the serializer writes its header on construction, so
    // both strings hold the same header and the difference is the size of the items.
    std::string head, tail;
    serializer{head, "x"};
    serializer out(tail, "x");
    out.write_uint(0).write_string("").write_int(0).write_string("");
    write_minimap_state(out, minimap_state{});
    out.write_uint(0);
    return tail.size() - head.size();
  }

  // Call this before a save that older() will shorten: the cut has a fixed size, which is right
  // only while these items are empty.
  static void clear_gated_items() {
    game::state& s = game::current();
    s.spawned_tiles.clear();
    s.overlay_text.clear();
    s.overlay_timer = 0;
    s.overlay_block.reset();
    s.last_overlay_text.clear();
    s.minimap = minimap_state{};
    s.speech_bubbles.clear();
  }

  // These references keep the filled objects alive after clear_objects, so the objects found after
  // a load are surely new ones.
  boost::intrusive_ptr<box_entity> first;
  boost::intrusive_ptr<test_player> hero;
  boost::intrusive_ptr<hidden_entity> hidden;
};

TEST_F(StateStream, SnapshotStartsWithItsHeader) {
  fill_state();
  const std::string stream = save();
  // 12 bytes of magic, 4 of version (0x14 is 20), 1 of id length (0x0e is 14) and 14 of id make
  // 31. The length is passed because the text holds zero bytes, where a plain C string would end.
  EXPECT_EQ(stream.substr(0, 31), std::string("ilvars_doziz\0\0\0\x14\x0estate_snapshot", 31));
}

TEST_F(StateStream, RoundTripKeepsEveryItemAndRebuildsTheDerivedState) {
  fill_state();
  first->mark_dead();  // died this tick, not yet erased
  const std::string stream = save();
  scramble_state();
  load(stream);

  const game::state& s = game::current();
  // The scrambled list held one other object, so three means that the load replaced the list
  // instead of adding to it.
  ASSERT_EQ(game::object_list().size(), 3u);
  auto it = game::object_list().begin();
  const auto* a = dynamic_cast<const box_entity*>(it->get());
  const auto* b = dynamic_cast<const test_player*>((++it)->get());
  const auto* c = dynamic_cast<const hidden_entity*>((++it)->get());
  ASSERT_TRUE(a && b && c);
  // The mark of death is not carried over: an object saved in the tick it died comes back alive.
  EXPECT_TRUE(a->alive());
  EXPECT_EQ(a->pixel_x(), 40);
  EXPECT_EQ(game::player().get(), b);
  EXPECT_EQ(game::query_list().size(), 2u);  // the hidden one is left out
  EXPECT_EQ(s.frame_count, 77);
  EXPECT_EQ(s.view_x, 32);
  EXPECT_EQ(s.view_y, 16);
  EXPECT_EQ(s.previous_view_x, 32);
  EXPECT_EQ(s.previous_view_y, 16);
  EXPECT_EQ(testing::actors_double().inventory, (std::map<std::string, int>{{"MANA_POTION", 3}}));
  EXPECT_EQ(s.level_flags, (std::map<std::string, std::set<int>>{{"snap/r", {2, 9}}, {"other/x", {}}}));
  EXPECT_EQ(s.game_variables, (std::map<std::string, int>{{"gold", 12}, {"apples", -4}}));
  EXPECT_EQ(s.door_timers[0], 5);
  EXPECT_EQ(s.door_timers[15], 31);
  EXPECT_EQ(s.door_timers[1], 0);
  EXPECT_EQ((std::vector<int>{s.life, s.max_life, s.mana, s.max_mana}), (std::vector<int>{6, 10, 2, 8}));
  EXPECT_EQ(s.spawned_tiles, (std::set<std::pair<int, int>>{{0, 3}, {1, 2}}));
  EXPECT_EQ(s.overlay_text, "Beware");
  EXPECT_EQ(s.overlay_timer, 40);
  EXPECT_TRUE(s.overlay_block);  // laid out again while it shows
  EXPECT_EQ(s.last_overlay_text, "snap land");
  EXPECT_EQ(s.minimap.current_map, "north");
  EXPECT_EQ(s.minimap.current_room, 3);
  // Each map has a bit mask of its visited rooms; room 3 alone gives 1 << 3 = 8.
  EXPECT_EQ(s.minimap.visited, (std::map<std::string, std::uint32_t>{{"north", 1u << 3}}));
  ASSERT_EQ(s.speech_bubbles.size(), 1u);
  EXPECT_EQ(s.speech_bubbles[0]->revealed(), 0);
  // Both areas follow from the loaded view, so they must match what the view helper gives now.
  EXPECT_EQ(s.spawn_rect, game::view_tile_rect(320, 240));
  EXPECT_EQ(s.active_area, game::view_tile_rect(640, 480));
  EXPECT_TRUE(s.pending_level_name.empty());
  EXPECT_FALSE(s.game_ended);
  EXPECT_TRUE(game::session_running());
  EXPECT_EQ(game::current_level(), find_level("snap/r"));
}

// Catches losses that the field checks of the round trip don't look at, such as the text of a
// bubble.
TEST_F(StateStream, SavingTheLoadedStateGivesTheSameBytes) {
  fill_state();
  const std::string stream = save();
  scramble_state();
  load(stream);
  EXPECT_EQ(save(), stream);
}

TEST_F(StateStream, AnOverlayWhoseTimeIsUpIsNotLaidOut) {
  fill_state();
  game::current().overlay_timer = 0;
  const std::string stream = save();
  scramble_state();
  load(stream);
  EXPECT_EQ(game::current().overlay_text, "Beware");
  EXPECT_FALSE(game::current().overlay_block);
}

TEST_F(StateStream, Version12LacksTheLaterItems) {
  fill_state();
  clear_gated_items();
  // The scrambled state has stale values in all the items cut here, so finding them empty shows
  // that the load resets what the stream lacks.
  const std::string stream = older(save(), 12, empty_tail_size());
  scramble_state();
  load(stream);
  const game::state& s = game::current();
  EXPECT_TRUE(s.spawned_tiles.empty());
  EXPECT_TRUE(s.overlay_text.empty());
  EXPECT_EQ(s.overlay_timer, 0);
  EXPECT_TRUE(s.last_overlay_text.empty());
  EXPECT_TRUE(s.minimap.visited.empty());
  EXPECT_TRUE(s.minimap.current_map.empty());
  EXPECT_EQ(s.minimap.current_room, 0);
  EXPECT_TRUE(s.speech_bubbles.empty());
  EXPECT_EQ(s.game_variables.at("gold"), 12);
  EXPECT_TRUE(dynamic_cast<test_player*>(game::player().get()));
}

// With no player item in the stream, the load picks one from the list. The heroines stand at x 64
// and 200, so 200 shows that the later one wins.
TEST_F(StateStream, Version7TakesTheLastHeroineOfTheList) {
  fill_state();
  clear_gated_items();
  game::add_object(object_ptr(new test_player(200, 0)));
  // The player item is a back reference to the second object: one byte.
  const std::string stream = older(save(), 7, empty_tail_size() + 1);
  scramble_state();
  load(stream);
  ASSERT_TRUE(game::player());
  EXPECT_EQ(static_cast<const entity&>(*game::player()).pixel_x(), 200);
}

TEST_F(StateStream, Version7WithoutAHeroineKeepsThePlayer) {
  std::string stream;
  {
    game::clear_objects();
    game::add_object(object_ptr(new box_entity(3, 3)));
    clear_gated_items();
    stream = older(save(), 7, empty_tail_size() + 1);  // the null player: one byte
  }
  // This reference keeps the heroine alive although she is in no list, so the pointer can still be
  // compared after the load.
  const object_ptr kept(new test_player(5, 5));
  game::set_player(kept);
  load(stream);
  EXPECT_EQ(game::player(), kept);
}

TEST_F(StateStream, NullEntriesOfTheListAreDropped) {
  std::string stream;
  {
    serializer out(stream, "state_snapshot");
    out.write_uint(2);
    out.write_object(nullptr);
    out.write_object(object_ptr(new box_entity(8, 8)));
  }
  game::clear_objects();
  std::string rest = save();
  // 15 is the length byte of the id and its 14 characters; the last 1 is the count of 0, which
  // fits in one byte.
  rest.erase(0, stream_magic_size + 4 + 15 + 1);  // header and the empty list's count
  load(stream + rest);
  EXPECT_EQ(game::object_list().size(), 1u);
}

// Dropped as they are read: a list of 16 million nulls costs its bytes,
// not 8 bytes a null.
TEST_F(StateStream, AListOfNullsAsLongAsTheStreamCostsOnlyItsBytes) {
  // A null object is one zero byte, so the stream takes 16 MiB, while a list of 8-byte pointers
  // would take 128 MiB and break the bound. The reserve keeps the string from growing in steps,
  // which would hold two buffers at once.
  CORVANE_EXPECT_WITHIN_MEMORY(48, {
    game::clear_objects();
    const std::string empty = save();
    const std::size_t header_size = stream_magic_size + 4 + 15;
    constexpr std::size_t nulls = std::size_t{16} << 20;
    std::string stream;
    serializer(stream, "state_snapshot").write_uint(static_cast<unsigned>(nulls));
    stream.reserve(stream.size() + nulls + empty.size());
    stream.append(nulls, '\0');
    stream.append(empty, header_size + 1);  // the rest after the empty list's count
    load(stream);
    EXPECT_TRUE(game::object_list().empty());
    EXPECT_EQ(game::current().level_name, "snap/r");
  });
}

TEST_F(StateStream, AnUnknownItemFailsAfterTheObjectsAreIn) {
  fill_state();
  testing::actors_double().inventory = {{"NO_SUCH_ITEM", 1}};
  const std::string stream = save();
  scramble_state();
  EXPECT_THROW(load(stream), std::runtime_error);
  // A failed load is not undone: the scrambled list of one object has already given way to the
  // three from the stream.
  EXPECT_EQ(game::object_list().size(), 3u);
}

TEST_F(StateStream, RestoringAnEmptySnapshotFailsInTheHeader) {
  game::current().snapshot.clear();
  EXPECT_THROW(game::restore_snapshot(), deserializer::error);
}

}  // namespace
}  // namespace corvane::vantrel
