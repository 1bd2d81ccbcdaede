// The "monster" record: written and read back whole without an event, the
// older streams' layouts, and the checks on what indexes the type.
#include <gtest/gtest.h>

#include <functional>

#include "monster_fixture.hpp"

namespace corvane::vantrel {
namespace {

// The tests either write a monster with the present code and read it back, or build a record by
// hand in an older layout through old_record. What comes back is compared field by field, and the
// script variable $runs tells whether loading ran an event.
class MonsterRecords : public testing::MonsterTest {
 protected:
  // Each handler adds its own power of ten to $runs, so the sum tells which ones ran: 1 for init,
  // 10 for entering a state on the top level, 100 for entering state 2.
  void SetUp() override {
    MonsterTest::SetUp();
    load_type("saved",
              "on init: $runs = $runs + 1\n"
              "on enter_state: $runs = $runs + 10\n"
              "state 2:\n"
              "    on enter_state: $runs = $runs + 100\n");
  }

  // The reference points into the object that obj holds, so the caller must keep obj while using
  // it.
  static const Monster& monster_in(const object_ptr& obj) {
    const auto* m = dynamic_cast<const Monster*>(obj.get());
    EXPECT_NE(m, nullptr);
    return *m;
  }

  // A stream holding one monster record of an older version: the entity
  // part at pixel (12, 34) without a flag id, then what `fields` writes.
  static std::string old_record(std::uint8_t version, const std::function<void(serializer&)>& fields) {
    std::string stream;
    serializer out(stream, "test");
    out.write_int(1);
    out.write_string("monster");
    // Positions are stored in eighths of a pixel: 12 pixels are 96.
    out.write_int(12 * 8).write_int(34 * 8).write_int(-1);
    fields(out);
    // Only the version is changed here, after the fields are written. The serializer does not
    // adapt the layout to it, so `fields` must write just what that version held, in its order.
    testing::set_stream_version(stream, version);
    return stream;
  }

  // Turns a refusal into its message so that it can be compared. Exceptions of other types pass
  // through and fail the test.
  static std::string failure_of(const std::string& stream) {
    try {
      testing::read_back(stream);
    } catch (const deserializer::error& e) {
      return e.what();
    }
    return "no failure";
  }
};

TEST_F(MonsterRecords, AMonsterRoundTripsAndLoadingRunsNoEvent) {
  const boost::intrusive_ptr<Monster> m = add("saved", 50, 60);
  m->set_state(2);
  m->hp = 7;
  m->max_hp = 9;
  m->dir = 0;
  m->dy = -3;
  m->frame = 5;
  m->speed = 4;
  m->aux0 = make_string("kept");
  m->aux1 = 12;
  m->breath = 20;
  m->set_radiance(30);
  m->take_damage(1, damage_fire);  // a status
  // Init gave 1 and set_state(2) gave 100. The missing 10 shows that making a monster runs no
  // enter_state.
  EXPECT_EQ(variable("runs"), 101);

  const object_ptr back = testing::read_back(testing::record_of(m));
  const Monster& r = monster_in(back);
  EXPECT_EQ(variable("runs"), 101);
  // The type is found again by its name in the cache, so it is the same object and not an equal
  // one.
  EXPECT_EQ(&r.type(), &m->type());
  // The hp is 6, not 7, because the fire damage above took one point; that hit also left the
  // status with 4 on its timer.
  EXPECT_EQ(std::vector<int>({r.pixel_x(), r.pixel_y(), r.flag_id(), r.hp, r.max_hp, r.dir, r.dy, r.state(), r.frame,
                              r.speed, r.aux1.to_int(), r.breath, r.radiance(), r.status_kind(), r.status_timer()}),
            std::vector<int>({50, 60, -1, 6, 9, 0, -3, 2, 5, 4, 12, 20, 30, damage_fire, 4}));
  EXPECT_EQ(r.aux0.to_string(), "kept");
}

TEST_F(MonsterRecords, StreamsBeforeVersionFiveShareTheSpeedWithTheSecondAuxSlot) {
  // This layout has no status before the type name and no speed of its own. The 22 is read into
  // both aux1 and speed, and status timer and radiance come out as 0.
  const std::string stream = old_record(4, [](serializer& out) {
    out.write_string("saved");
    out.write_int(3).write_int(8).write_int(1).write_int(2).write_int(0).write_int(6);  // hp .. frame
    out.write_int(21).write_int(22);                                                   // a, b
    out.write_int(99).write_int(17).write_int(98);                                     // -, breath, -
  });
  const object_ptr back = testing::read_back(stream);
  const Monster& r = monster_in(back);
  EXPECT_EQ(std::vector<int>({r.pixel_x(), r.pixel_y(), r.hp, r.max_hp, r.dir, r.dy, r.frame, r.aux0.to_int(),
                              r.aux1.to_int(), r.speed, r.breath, r.status_timer(), r.radiance()}),
            std::vector<int>({12, 34, 3, 8, 1, 2, 6, 21, 22, 22, 17, 0, 0}));
}

TEST_F(MonsterRecords, StreamsBeforeVersionSevenHoldTheBreathBetweenTwoIgnoredInts) {
  // Unlike version 4, the status kind and timer come first, speed has its own int, and the aux
  // slots are written as values rather than plain ints. The 99 and 98 around the breath are
  // skipped.
  const std::string stream = old_record(6, [](serializer& out) {
    out.write_int(damage_cold).write_int(15);  // status, no radiance yet
    out.write_string("saved");
    out.write_int(3).write_int(8).write_int(1).write_int(2).write_int(0).write_int(6);
    out.write_int(5);
    out.write_value(31);
    out.write_value(32);
    out.write_int(99).write_int(17).write_int(98);
  });
  const object_ptr back = testing::read_back(stream);
  const Monster& r = monster_in(back);
  EXPECT_EQ(std::vector<int>({r.speed, r.aux0.to_int(), r.aux1.to_int(), r.breath, r.status_timer()}),
            std::vector<int>({5, 31, 32, 17, 15}));
}

TEST_F(MonsterRecords, AStateOutsideTheTableOrATypeNameThatIsNoPlainNameIsRefused) {
  const auto record = [](const std::string& type, int state) {
    // Here radiance follows the status before the type name, and the breath stands alone at the
    // end.
    return old_record(20, [&](serializer& out) {
      out.write_int(0).write_int(0).write_int(0);
      out.write_string(type);
      out.write_int(3).write_int(8).write_int(1).write_int(2).write_int(state).write_int(6);
      out.write_int(5);
      out.write_value(0);
      out.write_value(0);
      out.write_int(0);
    });
  };
  // The last valid state, which shows that the record is sound apart from what the cases below
  // change. The table has 16 states, so 16 is the first number outside it.
  EXPECT_NO_THROW(testing::read_back(record("saved", 15)));
  for (const auto& [type, state] : std::vector<std::pair<std::string, int>>{
           {"saved", 16}, {"saved", -1}, {"../x", 0}, {"", 0}, {"..", 0}, {"sub\\saved", 0}})
    EXPECT_EQ(failure_of(record(type, state)), deserializer::value_out_of_range) << type << " " << state;
}

}  // namespace
}  // namespace corvane::vantrel
