#include <gtest/gtest.h>

#include <vector>

#include "game/world/overlap.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel {
namespace {

using testing::box_entity;
using testing::make_box;

class Overlap : public testing::WorldTest {};

// Pixel positions of a and b, which are their boxes' centres (the default
// hot spot is half the size), the boxes' size and their corner cut.
struct overlap_case {
  const char* what;
  int ax, ay, bx, by, size, cut;
  bool expected;
};

TEST_F(Overlap, OctagonsOverlapOnlyWhenTheyShareArea) {
  const std::vector<overlap_case> cases{
      {"side by side, a.right = b.left", 0, 0, 32, 0, 32, 0, false},
      {"one pixel closer", 0, 0, 31, 0, 32, 0, true},
      {"above and below touching", 0, 0, 0, 32, 32, 0, false},
      {"corners share one pixel, no cut", 0, 0, 31, 31, 32, 0, true},
      {"corner square k = 4, cut 4", 0, 0, 28, 28, 32, 4, false},
      {"corner square k = 5, cut 4", 0, 0, 27, 27, 32, 4, true},
      {"top-right corners, k = 4, cut 4", 0, 0, 28, -28, 32, 4, false},
      {"top-right corners, k = 5, cut 4", 0, 0, 27, -27, 32, 4, true},
      {"cut 20 of 32 still overlaps itself", 0, 0, 0, 0, 32, 20, true},
      // The diagonals stay at their offsets past the middle: level boxes
      // 24 pixels apart only touch.
      {"cut 20, 24 apart", 0, 0, 24, 0, 32, 20, false},
      {"cut 20, 23 apart", 0, 0, 23, 0, 32, 20, true},
      {"negative positions, touching", -33, -1, -1, -1, 32, 0, false},
      {"negative positions, one pixel in", -33, -1, -2, -1, 32, 0, true},
  };
  for (const overlap_case& c : cases) {
    box_entity a(c.ax, c.ay), b(c.bx, c.by);
    a.w = a.h = b.w = b.h = c.size;
    a.cut = b.cut = c.cut;
    EXPECT_EQ(overlaps(a, b), c.expected) << c.what;
    EXPECT_EQ(overlaps(b, a), c.expected) << c.what << " (swapped)";
  }
}

TEST_F(Overlap, NegativePositionsUseTheFloorOfTheEighthPixels) {
  box_entity a, b;
  a.set_raw_x(-1);  // pixel -1, not 0: box [-17, 15)
  b.set_x(15);      // box [-1, 31)
  EXPECT_TRUE(overlaps(a, b));
  b.set_x(31);  // box [15, 47): only touches a's right edge
  EXPECT_FALSE(overlaps(a, b));
  a.set_raw_x(0);  // pixel 0: box [-16, 16)
  EXPECT_TRUE(overlaps(a, b));
}

TEST_F(Overlap, OverlappingObjectsListsEachOtherLiveQueriedObjectOnceInListOrder) {
  const auto self = make_box(0, 0);
  const auto later = make_box(10, 0);
  const auto earlier = make_box(-10, 0);
  earlier->z = 0;
  const auto dead = make_box(5, 5);
  const auto far = make_box(100, 0);
  for (const auto& e : {self, later, earlier, dead, far}) game::add_object(e);
  dead->mark_dead();
  EXPECT_EQ(self->overlapping_objects().list, (std::vector<object_ptr>{earlier, later}));
  // An object outside the query list is never listed, though overlaps
  // still answers for it.
  struct effect : box_entity {
    bool is_queryable() const override { return false; }
  };
  const boost::intrusive_ptr<effect> hidden(new effect);
  game::replace_object_list({earlier, self, hidden, later, dead});
  EXPECT_TRUE(overlaps(*hidden, *self));
  EXPECT_EQ(self->overlapping_objects().list, (std::vector<object_ptr>{earlier, later}));
}

// The lists share one buffer from ask to ask: an ask made while another's
// list is walked (a hit that makes its target look around) gets a buffer
// of its own, and the first list stays as it was.
TEST_F(Overlap, AnAskWhileAnotherListIsWalkedLeavesThatListAlone) {
  const auto a = make_box(0, 0), b = make_box(20, 0), c = make_box(40, 0);
  for (const auto& e : {a, b, c}) game::add_object(e);
  std::vector<object_ptr> walked, inner;
  for (const object_ptr& met : b->overlapping_objects()) {
    walked.push_back(met);
    for (const object_ptr& o : static_cast<box_entity&>(*met).overlapping_objects()) inner.push_back(o);
  }
  EXPECT_EQ(walked, (std::vector<object_ptr>{a, c}));
  EXPECT_EQ(inner, (std::vector<object_ptr>{b, b}));
  EXPECT_EQ(b->overlapping_objects().list, (std::vector<object_ptr>{a, c}));
}

}  // namespace
}  // namespace corvane::vantrel
