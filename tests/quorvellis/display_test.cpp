/*
 * Drives display with fake drivers and checks which driver and scale it ends up with and what it
 * passes on to that driver. The fixture registers open_test_driver under several names; this
 * factory notes each request in attempts, looks the name up in behaviours, then throws or returns
 * a recording_driver. Tests read attempts, drivers_made and last_opened afterwards, so the
 * fixture's constructor resets these globals before each test. A derived fixture opens a driver
 * with scale 2 and margins, so that logical coordinates and window pixels cannot be confused.
 */
#include "quorvellis/display.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "quorvellis/desktop_size.hpp"
#include "quorvellis/exception.hpp"
#include "recording_driver.hpp"
#include "support/log_capture.hpp"
#include "util/libs/sdl/sdl_system.hpp"

namespace corvane::quorvellis {
namespace {

using testing::recording_driver;

// What the test drivers' shared factory does, by driver name.
struct driver_behaviour {
  std::set<std::uint32_t> failing_scales;
  bool fails_everywhere = false;
  bool throws_other = false;
  // Applied to the new driver's settings, as a driver that calibrates
  // differently would.
  void (*adjust)(display_settings&) = nullptr;
};

std::map<std::string, driver_behaviour> behaviours;
std::vector<display_settings> attempts;
recording_driver* last_opened = nullptr;
// Drivers made so far. A freed driver's address may come back for the next
// one, so only the count tells a kept driver from a new one.
int drivers_made = 0;

display_impl* open_test_driver(const display_settings& s) {
  // Noted before any throw, so failed attempts count too.
  attempts.push_back(s);
  // operator[] adds an empty entry for a name that has none, and an empty entry opens at any
  // scale; the test "software" driver relies on this.
  const driver_behaviour& b = behaviours[s.driver];
  if (b.throws_other) BOOST_THROW_EXCEPTION(data_error("not a graphics failure"));
  if (b.fails_everywhere || b.failing_scales.count(s.scale)) BOOST_THROW_EXCEPTION(exception());
  last_opened = new recording_driver(s);
  ++drivers_made;
  // Changes the driver's own settings only; the entry in attempts still shows what was asked for.
  if (b.adjust) b.adjust(last_opened->settings);
  return last_opened;
}

std::vector<std::pair<std::string, std::uint32_t>> attempted() {
  std::vector<std::pair<std::string, std::uint32_t>> seen;
  for (const display_settings& s : attempts) seen.emplace_back(s.driver, s.scale);
  return seen;
}

display_settings small_window(const std::string& driver, std::uint32_t scale = 1) {
  display_settings s(100, 100);
  s.driver = driver;
  s.scale = scale;
  s.title = "Test";
  return s;
}

// The test drivers stand in front of the built-in ones: a test "software"
// shadows the real one.
class Display : public ::testing::Test {
 protected:
  Display()
      : video(SDL_INIT_VIDEO),
        software(&open_test_driver, "software"),
        opengl2(&open_test_driver, "opengl2"),
        flaky(&open_test_driver, "flaky"),
        other_error(&open_test_driver, "other_error"),
        scaled(&open_test_driver, "scaled") {
    behaviours = {};
    behaviours["opengl2"].fails_everywhere = true;
    behaviours["flaky"].failing_scales = {3, 2};
    behaviours["other_error"].throws_other = true;
    // Full screen 1920 x 1080 over a 640 x 480 picture.
    behaviours["scaled"].adjust = [](display_settings& s) {
      // Twice 640 x 480 is 1280 x 960, which leaves 640 x 120 of the window, half on each side. A
      // logical point therefore lands at point * 2 + (320, 60).
      s.set_size(640, 480);
      s.scale = 2;
      s.window_size = {1920, 1080};
      s.margins = {-320, -60, 320, 60};
    };
    attempts.clear();
    last_opened = nullptr;
    drivers_made = 0;
  }
  // This body runs before the members are destroyed, so the driver copies go while SDL video and
  // the registrations are still there.
  ~Display() override { release_all_native_bitmaps(); }

  sdl_system video;
  testing::registry_guard guard;
  display_driver_registration software, opengl2, flaky, other_error, scaled;
};

TEST_F(Display, WithoutADriverEverythingIsQuiet) {
  display d;
  EXPECT_EQ(display::instance(), &d);
  EXPECT_FALSE(d.is_open());
  EXPECT_EQ(d.size(), (vector2<int>{0, 0}));
  EXPECT_EQ(d.window_state(), 0);
  EXPECT_TRUE(d.screenshot().empty());
  const bitmap b(4, 4);
  d.clear(clear_color_plane);
  d.draw_bitmap(b, rect<int>{0, 0, 4, 4}, rect<int>{0, 0, 4, 4}, render_options());
  d.fill_rect(0, boost::optional<rect<int>>());
  d.draw_quad({}, &b, render_options());
  d.present();
  d.set_title("untouched");
  d.resize(10, 10);
  // Drawing without a driver must not make a driver copy of the bitmap either.
  EXPECT_EQ(b.native(), nullptr);
}

TEST_F(Display, InstanceIsTheLiveDisplay) {
  {
    display d;
    EXPECT_EQ(display::instance(), &d);
  }
  EXPECT_EQ(display::instance(), nullptr);
}

struct open_case {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  display_settings settings;
  // Driver name and scale of each expected factory call; the last is the one that succeeds.
  std::vector<std::pair<std::string, std::uint32_t>> attempts;
};

// The scales from the requested one down to 1 are tried before the next driver, which starts at
// the requested scale again: opengl2 at 2 and 1, then software at 2. Names are matched exactly, so
// a capital letter makes "Opengl2" unknown.
const open_case open_cases[] = {
    {"OpenGlFailingEverywhereFallsBack",
     small_window("opengl2", 2),
     {{"opengl2", 2}, {"opengl2", 1}, {"software", 2}}},
    {"EmptyNameTriesOnlySoftware", small_window(""), {{"software", 1}}},
    {"UnknownNameTriesOnlySoftware", small_window("Opengl2"), {{"software", 1}}},
    {"SoftwareIsTriedOnce", small_window("software"), {{"software", 1}}},
    {"LowerScalesBeforeTheNextDriver", small_window("flaky", 3), {{"flaky", 3}, {"flaky", 2}, {"flaky", 1}}},
};

class DisplayOpen : public Display, public ::testing::WithParamInterface<open_case> {};

TEST_P(DisplayOpen, TriesTheCandidatesInOrder) {
  display d;
  d.open(GetParam().settings);
  EXPECT_TRUE(d.is_open());
  EXPECT_EQ(attempted(), GetParam().attempts);
  EXPECT_EQ(d.settings().driver, GetParam().attempts.back().first);
  EXPECT_EQ(d.settings().scale, GetParam().attempts.back().second);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayOpen, ::testing::ValuesIn(open_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Display, ARetryLowersOnlyTheScale) {
  display d;
  d.open(small_window("flaky", 3));
  // Calibrated for scale 3, opened at scale 1.
  EXPECT_EQ(d.settings().scale, 1u);
  // Calibration comes before the first attempt and is not repeated, so the window keeps 3 x 100
  // pixels per side although the driver opens at scale 1.
  EXPECT_EQ(d.settings().window_size, (vector2<int>{300, 300}));
  EXPECT_EQ(d.settings().size(), (vector2<int>{100, 100}));
  for (const display_settings& s : attempts) EXPECT_EQ(s.window_size, (vector2<int>{300, 300}));
}

TEST_F(Display, WhenEveryCandidateFailsTheDisplayHasNoDriver) {
  display d;
  // A working driver is opened first, to show that a failed second open does not keep it.
  d.open(small_window("software"));
  ASSERT_TRUE(d.is_open());
  behaviours["software"].fails_everywhere = true;
  try {
    d.open(small_window("opengl2", 2));
    FAIL() << "open succeeded";
  } catch (const exception& e) {
    const char* const* function = boost::get_error_info<boost::throw_function>(e);
    ASSERT_NE(function, nullptr);
    // The factory's own throw would name open_test_driver here. This text shows that open raises a
    // new exception once the candidates run out; it is the signature as the compiler spells it.
    EXPECT_STREQ(*function, "void corvane::quorvellis::display::open(corvane::quorvellis::display_settings)");
  }
  EXPECT_FALSE(d.is_open());
  EXPECT_EQ(d.size(), (vector2<int>{0, 0}));
}

TEST_F(Display, OtherExceptionsLeaveAtOnce) {
  display d;
  EXPECT_THROW(d.open(small_window("other_error", 2)), data_error);
  EXPECT_EQ(attempts.size(), 1u);
  EXPECT_FALSE(d.is_open());
}

TEST_F(Display, TheConstructorThatOpensTakesTheDisplayDownWhenOpenFails) {
  behaviours["software"].fails_everywhere = true;
  EXPECT_THROW(display d(small_window("software")), exception);
  EXPECT_EQ(display::instance(), nullptr);
}

TEST_F(Display, AcceptedSettingsKeepTheDriverAndTheDriverCopies) {
  display d;
  d.open(small_window("software"));
  const bitmap b(2, 2);
  d.draw_bitmap(b, rect<int>{0, 0, 2, 2}, rect<int>{0, 0, 2, 2}, render_options());
  ASSERT_NE(b.native(), nullptr);

  display_settings retitled = small_window("software");
  retitled.title = "Renamed";
  d.open(retitled);
  // The running driver took the new title itself: the factory was not called again and the
  // bitmap's copy stayed in place.
  EXPECT_EQ(attempts.size(), 1u);
  EXPECT_EQ(drivers_made, 1);
  EXPECT_NE(b.native(), nullptr);
  EXPECT_EQ(d.settings().title, "Renamed");

  // Another driver name replaces the driver, dropping the copies first.
  behaviours["flaky"] = {};
  d.open(small_window("flaky"));
  EXPECT_EQ(drivers_made, 2);
  EXPECT_EQ(last_opened->settings.driver, "flaky");
  EXPECT_EQ(b.native(), nullptr);
}

TEST_F(Display, ResizeReopensWhenTheDriverRefuses) {
  display_settings s = small_window("software");
  s.set_resizable(true);
  display d;
  d.open(s);
  d.resize(120, 90);
  EXPECT_EQ(d.size(), (vector2<int>{120, 90}));
  EXPECT_EQ(attempts.size(), 1u);

  // The reopening goes through open, where the running driver takes the
  // new size; an unlimited size is calibrated down to the desktop.
  last_opened->refuse_resize = true;
  d.resize(0, 0);
  EXPECT_EQ(attempts.size(), 1u);
  EXPECT_EQ(d.size(), get_desktop_size());
  EXPECT_EQ(d.settings().maximum_size(), (vector2<int>{unlimited_size, unlimited_size}));
}

class DisplayScaled : public Display {
 protected:
  // d is built after the base fixture's registrations and destroyed before the base destructor
  // runs, so the driver it opens here can be used throughout a test.
  DisplayScaled() { d.open(small_window("scaled")); }
  recording_driver& driver() { return *last_opened; }

  display d;
};

std::vector<vector2<std::int32_t>> positions(const quad_vertices& q) {
  std::vector<vector2<std::int32_t>> p;
  for (const quad_vertex& v : q) p.push_back({v.x, v.y});
  return p;
}

// Corners clockwise from the top left in 16.16 fixed point: 640 * 2 + 320 = 1600 and 480 * 2 + 60
// = 1020.
const std::vector<vector2<std::int32_t>> whole_picture{
    {320 << 16, 60 << 16}, {1600 << 16, 60 << 16}, {1600 << 16, 1020 << 16}, {320 << 16, 1020 << 16}};

TEST_F(DisplayScaled, BitmapsAndFillsReachTheDriverInWindowPixels) {
  ASSERT_EQ(d.size(), (vector2<int>{640, 480}));
  const bitmap b(64, 48);
  d.draw_bitmap(b, rect<int>{0, 0, 640, 480}, rect<int>{0, 0, 64, 48}, render_options());
  d.fill_rect(0x00ff0000, boost::optional<rect<int>>());
  ASSERT_EQ(driver().quads.size(), 2u);
  EXPECT_EQ(positions(driver().quads[0].vertices), whole_picture);
  EXPECT_EQ(driver().quads[0].texture, b.native());
  // Texture coordinates stay in bitmap pixels; only positions are scaled and shifted.
  EXPECT_EQ(driver().quads[0].vertices[2].u, 64 << 16);
  EXPECT_EQ(positions(driver().quads[1].vertices), whole_picture);
  EXPECT_EQ(driver().quads[1].texture, nullptr);
}

TEST_F(DisplayScaled, ZeroSizedBitmapDrawsAreDroppedNegativeOnesForwarded) {
  const bitmap b(8, 8);
  // First an empty target, then an empty source. Both are dropped before a driver copy is made.
  d.draw_bitmap(b, rect<int>{5, 0, 5, 8}, rect<int>{0, 0, 8, 8}, render_options());
  d.draw_bitmap(b, rect<int>{0, 0, 8, 8}, rect<int>{0, 3, 8, 3}, render_options());
  EXPECT_TRUE(driver().quads.empty());
  EXPECT_EQ(b.native(), nullptr);
  // Left 8 and right 0 describe a mirrored draw, so the first vertex lies at the right edge, 8 * 2
  // + 320 = 336.
  d.draw_bitmap(b, rect<int>{8, 0, 0, 8}, rect<int>{0, 0, 8, 8}, render_options());
  ASSERT_EQ(driver().quads.size(), 1u);
  EXPECT_EQ(driver().quads[0].vertices[0].x, (8 * 2 + 320) << 16);
}

TEST_F(DisplayScaled, QuadsClipsAndReflectionsAreConverted) {
  const quad_vertices logical{{{10 << 16, 10 << 16, 1, 2}, {11 << 16, 10 << 16, 3, 4}, {0, 0, 5, 6}, {0, 0, 7, 8}}};
  d.draw_quad(logical, nullptr, render_options());
  d.draw_quad_clipped(logical, nullptr, render_options(), {0, 0, 10, 20});
  ASSERT_EQ(driver().quads.size(), 2u);
  for (const recording_driver::quad_call& q : driver().quads) {
    EXPECT_EQ(q.vertices[0], (quad_vertex{340 << 16, 80 << 16, 1, 2}));
    EXPECT_EQ(q.vertices[1], (quad_vertex{342 << 16, 80 << 16, 3, 4}));
    EXPECT_EQ(q.vertices[2], (quad_vertex{320 << 16, 60 << 16, 5, 6}));
  }
  // The second argument is a vertical position, not a length, so it gets the top margin as well:
  // 100 * 2 + 60 = 260.
  d.render_reflection({0, 100, 640, 200}, 100);
  ASSERT_EQ(driver().reflections.size(), 1u);
  EXPECT_EQ(driver().reflections[0].first, (rect<int>{320, 260, 1600, 460}));
  EXPECT_EQ(driver().reflections[0].second, 260);
}

TEST_F(DisplayScaled, ClearAndPresentPassThrough) {
  d.clear(clear_light_plane | clear_stencil);
  d.present();
  EXPECT_EQ(driver().clears, std::vector<clear_flags>{clear_light_plane | clear_stencil});
  EXPECT_EQ(driver().presents, 1);
}

TEST(DisplayDrivers, NamesFollowTheRegistry) {
  testing::registry_guard guard;
  display_driver_registration extra(&open_test_driver, "extra");
  const std::vector<std::string> names = get_driver_names();
  ASSERT_GE(names.size(), 2u);
  // A new registration goes to the front of the list, ahead of the built-in drivers, of which
  // software comes last.
  EXPECT_EQ(names.front(), "extra");
  EXPECT_EQ(names.back(), "software");
}

}  // namespace
}  // namespace corvane::quorvellis
