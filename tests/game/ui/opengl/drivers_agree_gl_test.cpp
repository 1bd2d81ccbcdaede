// What a player sees first, drawn by both drivers in a window resized past
// the game screen: the title's pulldown menu and a story box over the black
// letterbox bars. The pictures must agree within the rasterizers' rounding,
// under Mesa's default settings (its llvmpipe included).
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/menu.hpp"
#include "game/ui/story_box.hpp"
#include "game/ui/window_resize_scene.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/user_data_directory.hpp"
#include "quorvellis/opengl/opengl_fixture.hpp"
#include "quorvellis/opengl/picture_comparison.hpp"
#include "support/temp_folder.hpp"
#include "support/ui_fixtures.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel {
namespace {

namespace qt = quorvellis::testing;

const std::vector<std::string> title_labels{"Play game", "Delete saved game", "Visit Website", "Settings",
                                            "Instructions", "View", "Quit"};
constexpr char story[] = "The ferryman looks up from his rope. \"Crossing tonight? The river is high.\"";

// The frame drawn after `ticks` ticks of `run`, which Escape or Space then
// ends.
quorvellis::bitmap frame_of(const std::function<void()>& run, int ticks, int closing_key) {
  testing::manual_clock clock;
  testing::scripted_events events;
  const int start = seams::finished_input_updates;
  clock.on_frame = [&] {
    if (!clock.captured && seams::finished_input_updates - start == ticks) clock.capture_next = true;
  };
  events.at[ticks + 1] = {testing::key_down(closing_key)};
  events.at[ticks + 2] = {testing::key_up(closing_key)};
  run();
  EXPECT_TRUE(clock.captured);
  return clock.captured ? *clock.captured : quorvellis::bitmap();
}

// The shots of one driver by name, or none when it did not open.
std::map<std::string, quorvellis::bitmap> shots_of(const char* driver) {
  sdl_guard sdl;
  std::optional<quorvellis::display> screen{std::in_place};
  quorvellis::display_settings s(640, 480);
  s.driver = driver;
  s.full_screen = false;
  apply_display_settings(s);
  std::map<std::string, quorvellis::bitmap> shots;
  if (screen->settings().driver == driver) {
    SDL_SetWindowSize(screen->window(), 800, 600);
    for (int tries = 0; tries < 100 && screen->size() != quorvellis::vector2<int>{800, 600}; ++tries) {
      SDL_PumpEvents();
      Input::update(nullptr, false);
      SDL_Delay(10);
    }
    testing::release_all_input();
    shots["title-menu"] = frame_of([] { run_pulldown_choice_menu(title_labels, 0); }, 60, SDLK_ESCAPE);
    shots["story-box"] = frame_of([] { show_story_box(story, 0xff8000, false, nullptr); }, 200, SDLK_SPACE);
  }
  window_context = screen_context = quorvellis::render_context();
  return shots;
}

TEST(DriversAgreeOpengl, TitleMenuStoryBoxAndLetterbox) {
  corvane::testing::temp_folder folder;
  settings::reset_for_tests();
  user_data_directory() = folder.path();
  testing::mount_ui_fixtures();
  const std::map<std::string, quorvellis::bitmap> software = shots_of("software");
  const std::map<std::string, quorvellis::bitmap> opengl = shots_of("opengl2");
  settings::reset_for_tests();
  user_data_directory().clear();
  if (opengl.empty()) {
    if (qt::running_in_ci()) FAIL() << "no OpenGL on the virtual X server";
    GTEST_SKIP() << "needs OpenGL 2";
  }
  ASSERT_EQ(software.size(), 2u);
  for (const auto& [name, soft] : software) {
    SCOPED_TRACE(name);
    const quorvellis::bitmap& gl = opengl.at(name);
    ASSERT_EQ(soft.size(), (quorvellis::vector2<int>{800, 600}));
    ASSERT_EQ(gl.size(), soft.size());
    const pixel_array a = qt::to_pixels(soft), b = qt::to_pixels(gl);
    qt::write_png(a, "ui-drivers-" + name + "-software.png");
    qt::write_png(b, "ui-drivers-" + name + "-opengl2.png");
    const qt::tolerance_map tolerances(800, 600, qt::computed);
    const qt::comparison c = qt::compare_pictures(a, b, tolerances, "ui-drivers-" + name + "-difference.png");
    EXPECT_EQ(c.failures, 0) << c.first;
    // The letterbox bars are black on both.
    EXPECT_EQ(b(40, 300), 0u);
    EXPECT_EQ(b(400, 30), 0u);
  }
}

}  // namespace
}  // namespace corvane::vantrel
