// The content every actor test of this executable shares: the missile and
// particle tables and the tile sets they and the small actors draw from,
// written once (the tables are read once per process), and a fixture that
// leaves the world empty around each test.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "support/log_capture.hpp"
#include "support/world/probe_map.hpp"
#include "support/world/world_harness.hpp"
#include "../world/world_fixture.hpp"

namespace corvane::vantrel::testing {

// Tiles of one colour each: "actor8" (8 x 8, tiles 0-3), "actor16x8"
// (16 wide, 8 high), "misc8x8", "light_beam" and "fire_beam" (16 x 16, tile
// 0 the horizontal piece, 1 the vertical one), "inferno" (32 x 128) and
// "door" (32 x 64, tiles 0-3), "lightning_head" (16 x 12), "lightning_body"
// (32 x 8, tile 0 the middle piece, 1 the tail) and "missile8x8" (tiles 0-3,
// 3 the frost shard).
inline constexpr std::uint32_t light_beam_colours[] = {0x00ffffa0, 0x00f0f070};
inline constexpr std::uint32_t door_colour = 0x00a07040;  // of every door tile
inline constexpr std::uint32_t lightning_colours[] = {0x00ffffff, 0x00a0c0ff, 0x006080ff};  // head, middle, tail
inline constexpr std::uint32_t frost_colour = 0x00d0f8ff;

inline const world_content& actor_content() {
  static const world_content* const files = [] {
    auto* f = new world_content;
    f->put_plain_tileset("actor8", 8, 8, 4, {0x00e0e0e0, 0x00ff3030, 0x00b02020, 0x0080ff80});
    f->put_plain_tileset("actor16x8", 16, 8, 1, {0x00ffd040});
    f->put_plain_tileset("misc8x8", 8, 8, 1, {0x00c0f0ff});
    f->put_plain_tileset("light_beam", 16, 16, 2, {light_beam_colours[0], light_beam_colours[1]});
    f->put_plain_tileset("fire_beam", 16, 16, 2, {0x00ff8020, 0x00ff6010});
    f->put_plain_tileset("inferno", 32, 128, 1, {0x00ff5000});
    f->put_plain_tileset("door", 32, 64, 4, {door_colour, door_colour, door_colour, door_colour});
    f->put_plain_tileset("lightning_head", 16, 12, 1, {lightning_colours[0]});
    f->put_plain_tileset("lightning_body", 32, 8, 2, {lightning_colours[1], lightning_colours[2]});
    f->put_plain_tileset("missile8x8", 8, 8, 4, {0x00ff0000, 0x0000ff00, 0x000000ff, frost_colour});
    f->put_missiles(
        "missile plain:\n"
        "  appearance actor8 0\n"
        "  damage 4 fire\n"
        "  width 8\n"
        "  height 8\n"
        "missile LIGHT_SPARK:\n"
        "  appearance actor8 1\n"
        "  damage 1 light\n"
        "missile falling:\n"
        "  appearance actor8 0\n"
        "  gravity\n"
        "missile floater:\n"
        "  appearance actor8 0\n"
        "  gravity\n"
        "  float\n"
        "missile swimmer:\n"
        "  appearance actor8 0\n"
        "  underwater\n"
        "missile turner:\n"
        "  appearance actor16x8 0\n"
        "  rotate\n"
        "missile turner_mirrored:\n"
        "  appearance actor16x8 0\n"
        "  rotate\n"
        "  mirror horiz vert\n"
        "missile mirrored:\n"
        "  appearance actor8 0\n"
        "  mirror horiz vert\n"
        // The heroine's spells.
        "missile SNOWBALL:\n  appearance actor8 0\n  width 8\n  height 8\n"
        "missile SPARK:\n  appearance actor8 3\n  width 8\n  height 8\n"
        "missile FLAME_DART:\n  appearance actor8 1\n  width 8\n  height 8\n"
        "missile HORIZ_COLD_BLAST:\n  appearance actor8 0\n  width 8\n  height 8\n"
        "missile VERT_COLD_BLAST:\n  appearance actor8 0\n  width 8\n  height 8\n"
        "missile LIGHTNING_BALL:\n  appearance actor8 3\n  width 8\n  height 8\n"
        "missile DARK_BOLT:\n  appearance actor8 2\n  width 8\n  height 8\n"
        "missile MINOR_SPARK_0:\n  appearance actor8 3\n  width 8\n  height 8\n"
        "missile MINOR_SPARK_1:\n  appearance actor8 3\n  width 8\n  height 8\n"
        "missile MINOR_SPARK_2:\n  appearance actor8 3\n  width 8\n  height 8\n"
        "missile MINOR_SPARK_3:\n  appearance actor8 3\n  width 8\n  height 8\n");
    f->put_particles(
        "particle blood:\n"
        "  appearance actor8 1\n"
        "  frames 20\n"
        "particle gib:\n"
        "  appearance actor8 2\n"
        "  frames 20\n"
        "particle fading:\n"
        "  appearance actor8 0\n"
        "  frames 40\n"
        "  fade_frames 10\n"
        "particle steady:\n"
        "  appearance actor16x8 0\n"
        "  frames 40\n"
        "  z 7\n"
        "particle brief:\n"
        "  appearance actor8 0\n"
        "particle sticky:\n"
        "  appearance actor8 0\n"
        "  frames 100\n"
        "  friction 16\n"
        "  gravity 1\n"
        "particle slowing:\n"
        "  appearance actor8 0\n"
        "  frames 100\n"
        "  friction 1\n"
        "particle rubber:\n"
        "  appearance actor8 0\n"
        "  frames 100\n"
        "  bounce 8\n"
        "particle dead_stop:\n"
        "  appearance actor8 0\n"
        "  frames 100\n"
        "  bounce 0\n"
        "particle half_bounce:\n"
        "  appearance actor8 0\n"
        "  frames 100\n"
        "  bounce 4\n"
        "particle frost_spell_charge:\n"
        "  appearance actor8 0\n"
        "  frames 20\n");
    return f;
  }();
  return *files;
}

// A box that records the damage it takes, of a side, damaged only when it
// says so.
class damage_target : public box_entity {
 public:
  damage_target(int x, int y, int side, bool damageable = true)
      : box_entity(x, y), side(side), damageable(damageable) {}
  int alignment() const override { return side; }
  bool can_be_damaged(int) const override { return damageable; }
  void take_damage(int amount, int type) override { damage.push_back({amount, type}); }

  int side;
  bool damageable;
  std::vector<std::pair<int, int>> damage;
};

inline boost::intrusive_ptr<damage_target> add_target(int x, int y, int side = 0, bool damageable = true) {
  boost::intrusive_ptr<damage_target> t(new damage_target(x, y, side, damageable));
  game::add_object(t);
  return t;
}

class ActorTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    actor_content();
    clear_world();
  }
  void TearDown() override {
    clear_world();
    WorldTest::TearDown();
  }

  // An open playfield of 20 x 15 cells with the given cells set (legend of
  // probe_map.hpp).
  void use_grid(const std::vector<std::tuple<int, int, char>>& cells = {}) {
    map = use_probe_map(probe_grid(20, 15, cells));
  }
  void use_rows(std::vector<std::string> rows) { map = use_probe_map(std::move(rows)); }

  static void clear_world() {
    game::set_current_level(nullptr);
    game::current().level_map = nullptr;
    game::current().frame_count = 0;
  }

  // The live objects of the object list of class T.
  template <typename T>
  static std::vector<boost::intrusive_ptr<T>> objects_of() {
    std::vector<boost::intrusive_ptr<T>> found;
    for (const object_ptr& obj : game::object_list())
      if (auto* t = dynamic_cast<T*>(obj.get()); t && t->alive()) found.emplace_back(t);
    return found;
  }
  // The one live object of class T; a failure, and null, unless there is
  // exactly one.
  template <typename T>
  static boost::intrusive_ptr<T> only_object() {
    const auto found = objects_of<T>();
    EXPECT_EQ(found.size(), 1u);
    return found.size() == 1 ? found[0] : nullptr;
  }

  std::unique_ptr<TileMap> map;
};

// The errors logged, parse errors without their token part, leaving out
// what the tile layer says of the pictures a data file names.
inline std::vector<std::string> logged_errors(const corvane::testing::log_capture& logs) {
  std::vector<std::string> out;
  for (const std::string& t : logs.texts(log_error)) {
    if (t.find("Attempted to access") == 0 || t.find("Unable to find file") == 0 || t.find("Shutdown hook") == 0)
      continue;
    const std::size_t cut = t.find("]: ");
    out.push_back(t.find("Parse error on ") == 0 && cut != std::string::npos ? t.substr(cut + 3) : t);
  }
  return out;
}

// A stream holding the object (and what it refers to).
inline std::string record_of(const object_ptr& obj) {
  std::string stream;
  serializer out(stream, "test");
  out.write_object(obj);
  return stream;
}

// The stream marked as written in an older version; only the fields that
// version holds must follow the header.
inline void set_stream_version(std::string& stream, std::uint8_t version) {
  stream[stream_magic_size + 3] = static_cast<char>(version);
}

// One object's record as an older version wrote it: a new object of the
// class, then the integers (its whole entity part included), in a stream
// marked with that version.
inline std::string hand_written_record(std::uint8_t version, const std::string& class_name,
                                       const std::vector<int>& ints) {
  std::string stream;
  {
    serializer out(stream, "test");
    out.write_uint(1);  // a new object
    out.write_string(class_name);
    for (const int i : ints) out.write_int(i);
  }
  set_stream_version(stream, version);
  return stream;
}

// The object a stream of record_of holds, read back.
inline object_ptr read_back(const std::string& stream) {
  deserializer in(stream, "test");
  return in.read_object();
}

// The whole box and the collision answers in one call each, which the
// collision paths read, against the functions everything else reads.
inline void expect_one_call_answers_agree(const entity& e) {
  const box_geometry g = e.geometry();
  EXPECT_EQ(g.hot_x, e.hot_spot_x());
  EXPECT_EQ(g.hot_y, e.hot_spot_y());
  EXPECT_EQ(g.width, e.width());
  EXPECT_EQ(g.height, e.height());
  EXPECT_EQ(g.cut, e.corner_cut());
  const collision_answers c = e.collision();
  EXPECT_EQ(c.solid, e.is_solid());
  EXPECT_EQ(c.underwater_only, e.is_underwater_only());
  EXPECT_EQ(c.ceiling_crawler, e.is_ceiling_crawler());
  EXPECT_EQ(c.leaves_room, e.can_leave_room());
  EXPECT_EQ(c.ignores_walls, e.ignores_walls());
}

}  // namespace corvane::vantrel::testing
