// The area queries against a plain walk of the query list, over many
// thousand random changes to the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "world_fixture.hpp"

namespace corvane::vantrel {
namespace {

using testing::box_entity;

class ObjectIndex : public testing::WorldTest {};

TEST_F(ObjectIndex, AnswersExactlyAsTheWalkOfTheQueryListInListOrder) {
  std::mt19937 rng(20261215);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<boost::intrusive_ptr<box_entity>> known;
  auto some = [&]() -> box_entity* { return known.empty() ? nullptr : known[pick(0, known.size() - 1)].get(); };
  auto random_size = [&] {
    const int r = pick(0, 19);
    if (r == 0) return pick(-40, 0);     // empty and inverted boxes
    if (r == 1) return pick(300, 2000);  // boxes over many cells
    return pick(1, 96);
  };
  int queries = 0, met = 0;
  for (int step = 0; step < 20000; ++step) {
    const int action = pick(0, 99);
    if (action < 15 || known.empty()) {
      boost::intrusive_ptr<box_entity> e(new box_entity(pick(-800, 800), pick(-800, 800)));
      e->z = pick(0, 4) * 8;
      e->w = random_size();
      e->h = random_size();
      e->changing = pick(0, 9) == 0;
      e->solid = pick(0, 3) == 0;
      known.push_back(e);
      game::add_object(e);
      if (pick(0, 19) == 0) game::add_object(e);  // the same object twice
    } else if (action < 55) {
      box_entity* e = some();
      switch (pick(0, 3)) {
        case 0: e->set_position(e->x() + pick(-300, 300), e->y() + pick(-300, 300)); break;
        case 1: e->set_x(pick(-800, 800)); break;
        case 2: e->set_raw_y(pick(-6400, 6400)); break;
        default: e->set_attribute(qstring("x"), pick(-800, 800)); break;
      }
    } else if (action < 62) {
      // Boxes and solidity change in place: seen at once for classes that
      // say so, otherwise once the object tells, or at a reindex.
      box_entity* e = some();
      e->w = random_size();
      e->h = random_size();
      e->solid = pick(0, 2) == 0;
      if (pick(0, 1) == 0)
        e->collision_changed();
      else
        game::reindex_objects();
    } else if (action < 66) {
      some()->mark_dead();
    } else if (action < 69) {
      game::erase_dead();
    } else if (action == 69 && pick(0, 9) == 0) {
      game::clear_objects();
    } else if (action == 70 && pick(0, 4) == 0) {
      game::replace_object_list(game::object_list_type(game::object_list().begin(), game::object_list().end()));
    } else {
      const int x0 = pick(-1200, 1200), y0 = pick(-1200, 1200);
      const int x1 = x0 + (pick(0, 30) == 0 ? pick(-200, 0) : pick(0, 2000));
      const int y1 = y0 + (pick(0, 30) == 0 ? pick(-200, 0) : pick(0, 2000));
      const auto indexed = game::objects_in_rect_indexed(x0 * 8, y0 * 8, x1 * 8, y1 * 8);
      ASSERT_EQ(indexed, game::objects_in_rect_by_scan(x0 * 8, y0 * 8, x1 * 8, y1 * 8))
          << "step " << step << " rect " << x0 << " " << y0 << " " << x1 << " " << y1;
      // The probes' form of the query: solid ones only or all, a filter, and
      // each object with its box.
      auto wide = [](const entity& e, const fine_box& b) { return e.width() > 20 && b.right - b.left > 160; };
      const bool solid_only = pick(0, 1) == 0;
      std::vector<met_entity> kept;
      game::entities_in_rect(x0 * 8, y0 * 8, x1 * 8, y1 * 8, solid_only, wide, kept);
      std::vector<object*> expected, got;
      for (const object_ptr& p : indexed) {
        const auto& e = static_cast<const entity&>(*p);
        if (e.width() > 20 && (e.is_solid() || !solid_only)) expected.push_back(p.get());
      }
      for (const met_entity& m : kept) {
        got.push_back(m.object);
        const fine_box b = fine_box_of(*m.object);
        ASSERT_TRUE(b.left == m.box.left && b.top == m.box.top && b.right == m.box.right && b.bottom == m.box.bottom);
      }
      ASSERT_EQ(got, expected) << "step " << step;
      ++queries;
      met += static_cast<int>(indexed.size());
    }
  }
  // The walk of the test did query, and found things.
  EXPECT_GT(queries, 4000);
  EXPECT_GT(met, queries);
}

// Many boxes over a dozen cells each, scattered far apart, so that many
// share buckets with boxes far away; small queries inside each box must
// still meet every object once.
TEST_F(ObjectIndex, SmallQueriesMeetEveryObjectOverManyCellsOnce) {
  std::mt19937 rng(20261216);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<boost::intrusive_ptr<box_entity>> boxes;
  for (int i = 0; i < 3000; ++i) {
    boost::intrusive_ptr<box_entity> e(new box_entity(pick(-200000, 200000), pick(-200000, 200000)));
    e->w = 190;
    e->h = 190;
    boxes.push_back(e);
    game::add_object(e);
  }
  for (const auto& e : boxes) {
    const fine_box b = fine_box_of(*e);
    for (int i = 0; i < 8; ++i) {
      const long long x = b.left + (b.right - b.left) * i / 8, y = b.top + (b.bottom - b.top) * (7 - i) / 8;
      ASSERT_EQ(game::objects_in_rect_indexed(x, y, x + 8, y + 8), game::objects_in_rect_by_scan(x, y, x + 8, y + 8))
          << "at " << x << " " << y;
    }
  }
}

// Solid and other objects crowded into one cell, in random z order: a
// query of that cell alone, with no box kept aside, answers from the
// cell's lists as it goes, and must still answer in list order.
TEST_F(ObjectIndex, OneCellQueriesAnswerSolidAndOtherObjectsInListOrder) {
  std::mt19937 rng(20261217);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<boost::intrusive_ptr<box_entity>> boxes;
  for (int i = 0; i < 60; ++i) {
    boost::intrusive_ptr<box_entity> e(new box_entity(pick(0, 56), pick(0, 56)));
    e->w = e->h = 8;
    e->z = pick(0, 3) * 8;
    e->solid = pick(0, 1) == 0;
    boxes.push_back(e);
    game::add_object(e);
  }
  for (int i = 0; i < 6; ++i) boxes[static_cast<std::size_t>(pick(0, 59))]->mark_dead();
  auto all = [](const entity&, const fine_box&) { return true; };
  for (int q = 0; q < 300; ++q) {
    const long long x0 = 8LL * pick(0, 62), y0 = 8LL * pick(0, 62);
    const long long x1 = std::min(8LL * 64, x0 + 8LL * pick(1, 40)), y1 = std::min(8LL * 64, y0 + 8LL * pick(1, 40));
    const auto walked = game::objects_in_rect_by_scan(x0, y0, x1, y1);
    ASSERT_EQ(game::objects_in_rect_indexed(x0, y0, x1, y1), walked) << "query " << q;
    for (const bool solid_only : {false, true}) {
      std::vector<met_entity> met;
      game::entities_in_rect(x0, y0, x1, y1, solid_only, all, met);
      std::vector<object*> expected, got;
      for (const object_ptr& p : walked)
        if (!solid_only || static_cast<const entity&>(*p).is_solid()) expected.push_back(p.get());
      for (const met_entity& m : met) got.push_back(m.object);
      ASSERT_EQ(got, expected) << "query " << q << (solid_only ? ", solid only" : "");
    }
  }
}

// Thousands of objects put in at one place of the list, as a stream of
// missiles of one z order is, so that the room between the keys there runs
// out (twice) and the keys are given afresh: the answers must keep
// the list's order, from one cell's lists and from the sort of a query over
// several cells.
TEST_F(ObjectIndex, ManyInsertsAtOnePlaceKeepTheAnswersInListOrder) {
  std::vector<boost::intrusive_ptr<box_entity>> boxes;
  auto put = [&](int x, int z) {
    boost::intrusive_ptr<box_entity> e(new box_entity(x, 0));
    e->w = e->h = 4;
    e->z = z;
    e->solid = boxes.size() % 3 == 0;
    boxes.push_back(e);
    game::add_object(e);
  };
  put(0, 0);
  put(0, 16);
  for (int i = 0; i < 10000; ++i) {
    put(i % 2 == 0 ? 8 : 100, 8);
    if (i % 500 != 499) continue;
    for (const long long x1 : {8LL * 60, 8LL * 200}) {
      ASSERT_EQ(game::objects_in_rect_indexed(0, 0, x1, 32), game::objects_in_rect_by_scan(0, 0, x1, 32))
          << "after " << i + 1 << " inserts, query to " << x1;
    }
  }
}

TEST_F(ObjectIndex, AClassWithAChangingBoxIsFoundAtItsNewSizeAtOnce) {
  boost::intrusive_ptr<box_entity> beam(new box_entity(0, 0));
  beam->changing = true;
  game::add_object(beam);
  EXPECT_TRUE(game::objects_in_pixel_rect(500, -4, 501, 4).empty());
  beam->w = 2000;  // grows to the right of its hot spot
  EXPECT_EQ(game::objects_in_pixel_rect(500, -4, 501, 4).size(), 1u);
}

}  // namespace
}  // namespace corvane::vantrel
