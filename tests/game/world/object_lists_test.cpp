#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/world/object_budget.hpp"
#include "names/predefined_ids.hpp"
#include "support/log_capture.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel {
namespace {

using testing::box_entity;
using testing::make_box;

std::vector<object*> raw(const std::vector<object_ptr>& v) {
  std::vector<object*> r;
  for (const auto& p : v) r.push_back(p.get());
  return r;
}

std::vector<object*> raw(const game::object_list_type& l) { return raw(std::vector<object_ptr>(l.begin(), l.end())); }

class ObjectLists : public testing::WorldTest {};

TEST_F(ObjectLists, InsertsAfterEveryObjectOfLowerOrEqualZInBothLists) {
  std::vector<boost::intrusive_ptr<box_entity>> made;
  for (int z : {16, 16, 8, 16, 32}) {
    made.push_back(make_box(0, 0));
    made.back()->z = z;
    game::add_object(made.back());
  }
  const std::vector<object*> expected{made[2].get(), made[0].get(), made[1].get(), made[3].get(), made[4].get()};
  EXPECT_EQ(raw(game::object_list()), expected);
  EXPECT_EQ(raw(game::query_list()), expected);

  made[1]->mark_dead();
  made[4]->deactivate();
  // Dead objects are never answered, even before they are erased.
  EXPECT_EQ(raw(game::all_objects()), (std::vector<object*>{made[2].get(), made[0].get(), made[3].get()}));
  EXPECT_EQ(raw(game::objects_in_rect(-1000, -1000, 1000, 1000)), raw(game::all_objects()));
  game::erase_dead();
  EXPECT_EQ(raw(game::object_list()), (std::vector<object*>{made[2].get(), made[0].get(), made[3].get()}));
  EXPECT_EQ(raw(game::query_list()), raw(game::object_list()));
}

TEST_F(ObjectLists, ALevelAtTheBudgetRefusesEveryFurtherObjectAndLogsItOnce) {
  game::log_next_object_refusal();
  const corvane::testing::log_capture log;
  std::vector<boost::intrusive_ptr<box_entity>> made;
  for (std::size_t i = 0; i < game::max_live_objects; ++i) {
    made.push_back(make_box(0, 0));
    game::add_object(made.back());
  }
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_THROW(game::add_object(make_box(0, 0)), game::too_many_objects);
  EXPECT_EQ(game::object_list().size(), game::max_live_objects);
  EXPECT_EQ(game::query_list().size(), game::max_live_objects);
  EXPECT_EQ(log.texts(log_error), std::vector<std::string>{game::too_many_objects_text});
  // One erased makes room for one.
  made.front()->mark_dead();
  game::erase_dead();
  EXPECT_NO_THROW(game::add_object(make_box(0, 0)));
  EXPECT_THROW(game::add_object(make_box(0, 0)), game::too_many_objects);
}

TEST_F(ObjectLists, ClearObjectsEmptiesBothListsAndKeepsThePlayer) {
  const auto p = make_box(0, 0);
  game::set_player(p);
  game::add_object(p);
  game::add_object(make_box(40, 0));
  game::clear_objects();
  EXPECT_TRUE(game::object_list().empty());
  EXPECT_TRUE(game::query_list().empty());
  EXPECT_TRUE(game::objects_in_rect(-1000, -1000, 1000, 1000).empty());
  EXPECT_EQ(game::player(), p);
  EXPECT_EQ(p->ref_count(), 2);  // the test's handle and the player handle
}

// A 32 x 32 box at pixel (100, 100): 1/8-pixel box [672, 928) on both axes.
TEST_F(ObjectLists, AreaQueriesTakeABoxOnlyWhenTheRectangleOverlapsItStrictly) {
  game::add_object(make_box(100, 100));
  struct rect_case {
    int x0, y0, x1, y1;
    bool met;
  };
  for (const rect_case& c : std::vector<rect_case>{
           {0, 0, 672, 1000, false},    // x1 equal to the left edge
           {0, 0, 673, 1000, true},     // one unit more
           {928, 0, 2000, 1000, false}, // x0 equal to the right edge
           {927, 0, 2000, 1000, true},
           {0, 0, 1000, 672, false},    // y1 equal to the top edge
           {0, 928, 1000, 2000, false}, // y0 equal to the bottom edge
           {700, 700, 701, 701, true},  // inside
       })
    EXPECT_EQ(game::objects_in_rect(c.x0, c.y0, c.x1, c.y1).size(), c.met ? 1u : 0u)
        << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1;
  // Pixel bounds are multiplied by 8: 84 * 8 = 672.
  EXPECT_TRUE(game::objects_in_pixel_rect(0, 0, 84, 200).empty());
  EXPECT_EQ(game::objects_in_pixel_rect(0, 0, 85, 200).size(), 1u);
  EXPECT_EQ(game::objects_in_pixel_rect(115, 115, 116, 116).size(), 1u);
  EXPECT_TRUE(game::objects_in_pixel_rect(116, 0, 200, 200).empty());
}

TEST_F(ObjectLists, AQueryListRebuiltFromAnObjectListKeepsOnlyQueryableObjects) {
  struct effect : box_entity {
    bool is_queryable() const override { return false; }
  };
  const auto a = make_box(0, 0);
  const boost::intrusive_ptr<effect> b(new effect);
  const auto c = make_box(0, 0);
  game::replace_object_list({a, b, c});
  EXPECT_EQ(raw(game::object_list()), (std::vector<object*>{a.get(), b.get(), c.get()}));
  EXPECT_EQ(raw(game::query_list()), (std::vector<object*>{a.get(), c.get()}));
  EXPECT_EQ(raw(game::objects_in_rect(-8, -8, 8, 8)), (std::vector<object*>{a.get(), c.get()}));
}

// A loaded list's objects that stay out of the query list have no node the
// index knows, yet die like the others.
TEST_F(ObjectLists, TheDeadOfALoadedListLeaveItWhetherQueryableOrNot) {
  struct effect : box_entity {
    bool is_queryable() const override { return false; }
  };
  const auto a = make_box(0, 0), c = make_box(0, 0);
  const boost::intrusive_ptr<effect> b(new effect);
  game::replace_object_list({a, b, c});
  b->mark_dead();
  c->mark_dead();
  game::erase_dead();
  EXPECT_EQ(raw(game::object_list()), std::vector<object*>{a.get()});
  EXPECT_EQ(raw(game::query_list()), std::vector<object*>{a.get()});
  const auto d = make_box(0, 0);
  game::add_object(d);
  d->mark_dead();
  game::erase_dead();
  EXPECT_EQ(raw(game::object_list()), std::vector<object*>{a.get()});
  EXPECT_EQ(raw(game::query_list()), std::vector<object*>{a.get()});
}

// erase_dead skips its walk while nothing died, so each way an object can
// end up dead in the lists must reach it, also after a walk that found none.
TEST_F(ObjectLists, EveryWayOfDyingIsErasedAfterAnEraseThatFoundNothing) {
  struct death_case {
    const char* how;
    std::function<void(entity& doomed, const object_ptr& kept)> kill;
  };
  const std::vector<death_case> cases{
      {"mark_dead", [](entity& doomed, const object_ptr&) { doomed.mark_dead(); }},
      {"deactivate", [](entity& doomed, const object_ptr&) { doomed.deactivate(); }},
      {"the script's die", [](entity& doomed, const object_ptr&) { doomed.call_method(qstring(names::id_die), {}); }},
      // Died while in no list, then added.
      {"added dead",
       [](entity& doomed, const object_ptr& kept) {
         game::clear_objects();
         doomed.mark_dead();
         game::erase_dead();
         game::add_object(object_ptr(&doomed));
         game::add_object(kept);
       }},
      {"dead in a replacement list",
       [](entity& doomed, const object_ptr&) {
         const game::object_list_type listed = game::object_list();
         game::clear_objects();
         doomed.mark_dead();
         game::erase_dead();
         game::replace_object_list(listed);
       }},
  };
  for (const death_case& c : cases) {
    game::clear_objects();
    const auto doomed = make_box(0, 0), kept = make_box(0, 0);
    game::add_object(doomed);
    game::add_object(kept);
    game::erase_dead();
    game::erase_dead();  // nothing died since the last erase
    c.kill(*doomed, kept);
    game::erase_dead();
    EXPECT_EQ(raw(game::object_list()), std::vector<object*>{kept.get()}) << c.how;
    EXPECT_EQ(raw(game::query_list()), std::vector<object*>{kept.get()}) << c.how;
  }
}

// Adds, deaths and whole replacements (some out of z-order) against the
// rule itself: each add goes before the first object of greater z in the
// list as it stands, or at the end.
TEST_F(ObjectLists, InsertionPlacesFollowTheWalkOfTheListThroughDeathsAndReplacements) {
  std::mt19937 rng(58);
  std::vector<boost::intrusive_ptr<box_entity>> expected;
  auto expect_lists = [&](int step) {
    const std::vector<object*> want = raw(std::vector<object_ptr>(expected.begin(), expected.end()));
    ASSERT_EQ(raw(game::object_list()), want) << "step " << step;
    ASSERT_EQ(raw(game::query_list()), want) << "step " << step;
  };
  constexpr int zs[] = {0, 8, 16, 20, 24};
  for (int step = 0; step < 400; ++step) {
    const unsigned action = rng() % 10;
    if (action < 6) {
      auto box = make_box(0, 0);
      box->z = zs[rng() % std::size(zs)];
      auto at = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e->z > box->z; });
      expected.insert(at, box);
      game::add_object(box);
    } else if (action < 9) {
      // A few deaths at once, often a run of equal z or a whole group.
      for (unsigned n = rng() % 4; n-- > 0 && !expected.empty();)
        expected[rng() % expected.size()]->mark_dead();
      std::erase_if(expected, [](const auto& e) { return !e->alive(); });
      game::erase_dead();
    } else {
      // Every fourth replacement keeps z-order; the others are shuffled.
      if (rng() % 4 == 0)
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a->z < b->z; });
      else
        std::shuffle(expected.begin(), expected.end(), rng);
      game::replace_object_list(game::object_list_type(expected.begin(), expected.end()));
    }
    expect_lists(step);
  }
  game::clear_objects();
  expected.clear();
  // Emptied, the lists are in order again.
  for (const int z : {16, 8, 16}) {
    expected.push_back(make_box(0, 0));
    expected.back()->z = z;
    game::add_object(expected.back());
  }
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a->z < b->z; });
  expect_lists(-1);
}

}  // namespace
}  // namespace corvane::vantrel
