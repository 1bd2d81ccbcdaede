// The fields later stream versions added, each read from a hand-built
// record one version before it appeared and from the version that added
// it. A marker written after the record shows that the reader took exactly
// the fields that version holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/frost_particle.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/monster.hpp"
#include "game/actors/overland_player.hpp"
#include "game/actors/player.hpp"
#include "game/actors/transfer_point.hpp"
#include "savegame_rows.hpp"

namespace corvane::vantrel {
namespace {

using ints = std::vector<int>;
using record_writer = std::function<void(serializer&, std::uint8_t version)>;

constexpr int end_marker = 0x5a5a;

// Takes the monster fixture because reading these records needs a loaded monster type and the
// missile table.
class SavegameVersions : public testing::MonsterTest {};

// A new object of the class at pixel (100, -80), flag id 3.
void entity_part(serializer& out, const char* class_name) {
  out.write_uint(1);
  out.write_string(class_name);
  // Positions are stored in eighths of a pixel: 100 * 8 = 800 and -80 * 8 = -640.
  out.write_int(800).write_int(-640).write_int(3);
}

// Status fire for 14 ticks from version 6, radiance 25 from version 12.
void creature_part(serializer& out, const char* class_name, std::uint8_t version) {
  entity_part(out, class_name);
  if (version >= 6) out.write_int(damage_fire).write_int(14);
  if (version >= 12) out.write_int(25);
}

// Later fields do not simply go to the end: charge_limit and beam_length sit between spell and
// submerged_ticks. A version 9 record lacks these two but holds cast_mode and aim. A new field
// needs its check at the exact place where the reader expects it.
void player_record(serializer& out, std::uint8_t version) {
  creature_part(out, "player", version);
  out.write_int(1).write_int(2).write_int(player_pose::falling).write_int(3).write_int(6).write_int(2);  // vx .. spell
  if (version >= 10) out.write_int(4).write_int(9);  // charge_limit, beam_length
  out.write_int(7).write_int(8);                     // submerged_ticks, cast_timer
  if (version >= 3) out.write_int(cast_mode::casting);
  if (version >= 4) out.write_int(player_aim::up);
}

void monster_record(serializer& out, std::uint8_t version) {
  creature_part(out, "monster", version);
  // The call also loads the type, so the reader can find it by the name written here.
  out.write_string(testing::saved_monster_type().name);
  out.write_int(3).write_int(8).write_int(1).write_int(2).write_int(3).write_int(6);  // hp .. frame
  // From version 5 the speed has an int of its own and the aux fields are script values. Before
  // that two ints serve all three: 21 becomes aux0, and 22 both aux1 and speed.
  if (version >= 5) {
    out.write_int(5);
    out.write_value(31);
    out.write_value(32);
  } else {
    out.write_int(21).write_int(22);  // aux0, and aux1 and speed both
  }
  // The neighbours 99 and 98 differ from 17, so a reader that took the wrong one of the three ints
  // would show a wrong breath.
  if (version >= 7)
    out.write_int(17);
  else
    out.write_int(99).write_int(17).write_int(98);  // breath between two ignored ints
}

void missile_record(serializer& out, std::uint8_t version) {
  entity_part(out, "missile");
  out.write_int(4).write_int(-4);
  // The type and the alignment change at different versions: a version 13 record holds the table
  // index followed by the alignment, a version 14 record the name followed by the alignment.
  if (version >= 14)
    out.write_string("turner");
  else
    out.write_int(missile_table().index_of("turner"));
  if (version >= 11) out.write_int(5);
}

void frost_record(serializer& out, std::uint8_t version) {
  entity_part(out, "frost_particle");
  out.write_int(300).write_int(-40).write_int(9).write_byte(1);  // dx, dy, life, armed
  if (version >= 11) out.write_int(2);
}

// Two steps in one record: version 8 holds only the direction, version 9 adds the mode, and
// version 15 the counter.
void overland_record(serializer& out, std::uint8_t version) {
  entity_part(out, "overland_player");
  out.write_int(4);
  if (version >= 9) out.write_int(overland_mode::mounting);
  if (version >= 15) out.write_int(7);
}

void transfer_record(serializer& out, std::uint8_t version) {
  entity_part(out, "transfer_point");
  // Each slot has its own number, so the probe can check that slot 3 still reads entry 3 on both
  // sides of the change.
  for (int slot = 0; slot < 4; ++slot) out.write_string("area/room" + std::to_string(slot)).write_int(slot);
  if (version >= 16) out.write_byte(1);
}

// Lets a probe for one class sit in the table as a function of a plain object. T may be a base:
// the creature probes read both players and monsters. An object of another class throws
// std::bad_cast.
template <typename T>
std::function<ints(const object&)> probe(std::function<ints(const T&)> fields) {
  return [fields](const object& obj) { return fields(dynamic_cast<const T&>(obj)); };
}

struct version_gate {
  const char* fields;
  std::uint8_t version;  // the first that holds them
  record_writer record;
  std::function<ints(const object&)> read;
  ints before, from;  // as read one version earlier, and from `version` on
};

// A function and not a constant table, because the index of "turner" comes from missile_table(),
// which is there only once the fixture has been set up.
std::vector<version_gate> version_gates() {
  const auto status = probe<creature>([](const creature& c) { return ints{c.status_kind(), c.status_timer()}; });
  const auto radiance = probe<creature>([](const creature& c) { return ints{c.radiance()}; });
  // The record carries the falling pose in every version, yet version 2 is expected to read 0 for
  // it, so the pose is checked together with the mode.
  const auto pose_and_mode = probe<Player>([](const Player& p) { return ints{p.pose, p.cast_mode}; });
  const auto aim = probe<Player>([](const Player& p) { return ints{p.aim}; });
  const auto charge = probe<Player>([](const Player& p) { return ints{p.charge_limit, p.beam_length}; });
  const auto speed_and_aux = probe<Monster>([](const Monster& m) {
    return ints{m.speed, m.aux0.to_int(), m.aux1.to_int()};
  });
  // The speed is read along as a control: it is 5 in both versions, so a slip ahead of the breath
  // would show.
  const auto breath = probe<Monster>([](const Monster& m) { return ints{m.speed, m.breath}; });
  const auto missile_side = probe<Missile>([](const Missile& m) { return ints{m.alignment()}; });
  const auto missile_type = probe<Missile>([](const Missile& m) {
    return ints{missile_table().index_of(m.type().name), m.alignment()};
  });
  const auto frost = probe<frost_particle>([](const frost_particle& p) {
    return ints{p.alignment(), p.life, p.armed};
  });
  const auto overland = probe<overland_player>([](const overland_player& p) { return ints{p.dir, p.mode, p.counter}; });
  const auto flying = probe<transfer_point>([](const transfer_point& t) { return ints{t.flying, t.targets[3].entry}; });
  const int turner = missile_table().index_of("turner");
  constexpr int falling = player_pose::falling, casting = cast_mode::casting, mounting = overland_mode::mounting;
  // clang-format off
  return {
      {"creature status",             6,  player_record,   status,        {0, 0},          {damage_fire, 14}},
      {"creature status, a monster",  6,  monster_record,  status,        {0, 0},          {damage_fire, 14}},
      {"creature radiance",           12, player_record,   radiance,      {0},             {25}},
      // Before cast_mode the pose is not kept either.
      {"player cast_mode",            3,  player_record,   pose_and_mode, {0, 0},          {falling, casting}},
      {"player aim",                  4,  player_record,   aim,           {0},             {player_aim::up}},
      {"player charge_limit, beam",   10, player_record,   charge,        {0, 0},          {4, 9}},
      // Before version 5 the speed is the second aux value.
      {"monster speed and aux",       5,  monster_record,  speed_and_aux, {22, 21, 22},    {5, 31, 32}},
      {"monster breath",              7,  monster_record,  breath,        {5, 17},         {5, 17}},
      {"missile alignment",           11, missile_record,  missile_side,  {0},             {5}},
      {"missile type as a name",      14, missile_record,  missile_type,  {turner, 5},     {turner, 5}},
      {"frost particle alignment",    11, frost_record,    frost,         {0, 9, 1},       {2, 9, 1}},
      {"overland player mode",        9,  overland_record, overland,      {4, 0, 0},       {4, mounting, 0}},
      {"overland player counter",     15, overland_record, overland,      {4, mounting, 0}, {4, mounting, 7}},
      {"transfer point flying",       16, transfer_record, flying,        {0, 3},          {1, 3}},
  };
  // clang-format on
}

std::string gated_stream(const version_gate& gate, std::uint8_t version) {
  std::string stream;
  {
    // The inner block ends the serializer before the stream is changed. The record function only
    // chooses the fields that version has; set_stream_version then marks the stream, so that the
    // reader chooses the same ones.
    serializer out(stream, "test");
    gate.record(out, version);
    out.write_int(end_marker);
  }
  testing::set_stream_version(stream, version);
  return stream;
}

// Reads each gate twice, once per side. For the radiance, version 11 must give 0 and version 12
// must give 25.
TEST_F(SavegameVersions, EachFieldIsReadFromTheVersionThatAddedItAndDefaultsBefore) {
  for (const version_gate& gate : version_gates())
    for (const auto& [version, expected] :
         {std::pair{static_cast<std::uint8_t>(gate.version - 1), gate.before}, {gate.version, gate.from}}) {
      SCOPED_TRACE(std::string(gate.fields) + " at version " + std::to_string(version));
      const std::string stream = gated_stream(gate, version);
      deserializer in(stream, "test");
      const object_ptr read = in.read_object();
      // Stops here on null, as the probe below dereferences the object.
      ASSERT_TRUE(read);
      int end = 0;
      in.read_int(end);
      EXPECT_EQ(end, end_marker);
      EXPECT_EQ(gate.read(*read), expected);
    }
}

}  // namespace
}  // namespace corvane::vantrel
