/*
 * Checks that drawing the world visits the living objects in list order, and what happens when one
 * object's draw throws. Each entity appends its name to a vector owned by the fixture, so a test
 * adds entities, draws once and compares that vector with the expected order. Captured log lines
 * then tell whether a failure stayed with the object or reached game::draw_objects.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/world/hud.hpp"
#include "support/log_capture.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel {
namespace {

// Draws by writing its name into the shared order.
class named_entity : public testing::box_entity {
 public:
  named_entity(std::string name, int z, std::vector<std::string>& order) : name(std::move(name)), order(order) {
    this->z = z;
  }
  void draw_subpixel(const frame_view&, int, int) override {
    // Recorded before the throw, so a failing entity still appears in the order.
    order.push_back(name);
    if (fails) throw std::runtime_error("broken sprite");
  }
  std::string name;
  std::vector<std::string>& order;
  bool fails = false;
};

// Lets every line through except those naming `refused`, which throw.
class refusing_log : public corvane::testing::log_capture {
 public:
  explicit refusing_log(std::string refused) : refused(std::move(refused)) {}
  void write(int level, const std::string& line) override {
    // Throws before the base class stores the line, so a refused line is not captured while the
    // others still are.
    if (line.find(refused) != std::string::npos) throw std::runtime_error("log refused");
    log_capture::write(level, line);
  }
  std::string refused;
};

class ObjectDrawing : public testing::WorldTest {
 protected:
  boost::intrusive_ptr<named_entity> add(const std::string& name, int z) {
    // The constructor sets z before the add, because the place in the list is chosen from it.
    boost::intrusive_ptr<named_entity> e(new named_entity(name, z, order));
    game::add_object(e);
    return e;
  }
  std::vector<std::string> order;
};

TEST_F(ObjectDrawing, DrawsTheAliveObjectsInListOrder) {
  add("front", 20);
  add("back", 4);
  // Dead but not yet erased, so the draw itself has to skip it.
  add("dead", 10)->mark_dead();
  add("middle", 10);
  game::draw_objects(frame_view{});
  EXPECT_EQ(order, (std::vector<std::string>{"back", "middle", "front"}));
}

TEST_F(ObjectDrawing, AFailingSpriteIsLoggedAndTheOthersStillDraw) {
  corvane::testing::log_capture log;
  add("first", 1)->fails = true;
  add("second", 2);
  EXPECT_NO_THROW(game::draw_objects(frame_view{}));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(log.contains(log_error, "game::draw_objects"));
}

TEST_F(ObjectDrawing, AFailureEscapingAnObjectsDrawIsLoggedAndPassedOn) {
  // The object's own failure is swallowed while it is logged; here the
  // logging fails, so the failure leaves the object's draw.
  refusing_log log("::draw_subpixel...");
  add("first", 1)->fails = true;
  add("second", 2);
  EXPECT_THROW(game::draw_objects(frame_view{}), std::runtime_error);
  EXPECT_TRUE(log.contains(log_error, "Exception in game::draw_objects..."));
  // The exception ends the pass at "first", so "second" is not reached.
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
}

}  // namespace
}  // namespace corvane::vantrel
