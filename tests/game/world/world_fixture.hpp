// A small entity class whose box the test sets, and a fixture that leaves
// the game state empty around each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/world/entity.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel::testing {

// The overrides return the public fields at the moment of the call, so a test can resize or toggle
// a live box between two steps.
class box_entity : public entity {
 public:
  box_entity() = default;
  box_entity(int x, int y, int flag_id = -1) : entity(x, y, flag_id) {}

  void draw_subpixel(const frame_view&, int, int) override {}
  int z_order() const override { return z; }
  int width() const override { return w; }
  int height() const override { return h; }
  int corner_cut() const override { return cut; }
  bool has_changing_box() const override { return changing; }
  bool is_solid() const override { return solid; }

  // Untouched, a box is 32 by 32 with no corner cut, does not change and is not solid.
  int z = 16, w = 32, h = 32, cut = 0;
  bool changing = false, solid = false;
};

// Width and height are assigned after the constructor has finished, and flag_id keeps its default
// of -1.
inline boost::intrusive_ptr<box_entity> make_box(int x, int y, int w = 32, int h = 32) {
  boost::intrusive_ptr<box_entity> e(new box_entity(x, y));
  e->w = w;
  e->h = h;
  return e;
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

  // Runs before and after each test, so leftovers of an earlier test cannot leak in. The level
  // name becomes "test/room" rather than empty.
  static void reset() {
    game::end_session();
    game::state& s = game::current();
    s.game_ended = false;
    s.level_flags.clear();
    s.level_name = "test/room";
    s.view_x = s.view_y = s.previous_view_x = s.previous_view_y = 0;
    s.speech_bubbles.clear();
    s.pending_level_name.clear();
    game::close_all_doors();
  }
};

}  // namespace corvane::vantrel::testing
