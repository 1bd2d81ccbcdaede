// The title screen on the run loop: what it draws by the clock, the title
// menu answered by scripted keys, the help on F1, the "View" menu and the
// web page; and the music soak run before it.
#include "game/world/title_screen.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/product.hpp"
#include "game/ui/font_cache.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/quit_exception.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/help_screen.hpp"
#include "game/world/music_stress_test.hpp"
#include "game/world/version_text.hpp"
#include "cutscene_fixture.hpp"
#include "recording_actors.hpp"
#include "support/menu_answers.hpp"
#include "support/recording_opener.hpp"
#include "support/ui_fixture_tiles.hpp"
#include "title_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

// The title's pictures, a version, and cutscenes that only change the
// music, for every test of the process.
const testing::world_content& title_content() {
  static const testing::world_content* const files = [] {
    auto* f = new testing::world_content;
    for (const content::archive_entry& e : testing::title_screen_files()) f->put_text(e.name, e.content);
    f->put_text("version.txt", "5.0\n");
    f->put_text("cutscenes/intro.txt", "no_level\nplay_music intro_song\n");
    f->put_text("cutscenes/chapter1a.txt", "no_level\nplay_music guild\n");
    f->put_text("cutscenes/chapter1b.txt", "no_level\nplay_music tunnels\n");
    return f;
  }();
  return *files;
}

std::string colour_text(std::uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08x", c);
  return text;
}

class TitleScreen : public testing::CutsceneTest {
 protected:
  void SetUp() override {
    CutsceneTest::SetUp();
    // The actors' double is the program's: what an earlier test had it make
    // is not this screen's.
    testing::actors_double().calls.clear();
    title_content();
    // The pictures of the help's first page, the test's own: a folder kept
    // for the process would hide other tests' sets of the game's names.
    for (const char* set : {"doziz_ilvar_walk", "doziz_ilvar_crouch", "doziz_ilvar_stand", "doziz_ilvar_jump"})
      help_pictures.put_plain_tileset(set, 48, 64, 5);
  }
  void TearDown() override {
    stop_music();
    CutsceneTest::TearDown();
  }

  testing::world_content help_pictures;

  // A tap of the select key `after` updates from now: any held action
  // opens the title menu.
  void open_menu(int after = 2) { input.press(action_select, input.events.update_now() + after); }
  void close_window(int after) { input.quit(input.events.update_now() + after); }
  // The screen run until it returns (with "Quit") or the window closes
  // (-1).
  static int run_title() {
    IntroInteraction title;
    try {
      return run_interaction(title);
    } catch (const quit_exception&) {
      return -1;
    }
  }
  strings songs() const {
    strings names;
    for (const std::string& line : sounds.lines) names.push_back(line.substr(0, line.find(' ')));
    return names;
  }

  testing::menu_answers menus{input.events};
  testing::sound_recorder sounds;
};

TEST_F(TitleScreen, AHeldKeyOpensTheMenuAndQuitEndsTheScreenWithTwo) {
  menus.answers = {{SDLK_UP, SDLK_RETURN}};
  open_menu();
  EXPECT_EQ(run_title(), 2);
  ASSERT_EQ(menus.menus.size(), 1u);
  EXPECT_EQ(menus.menus[0].labels, (strings{"Play game", "Delete saved game", "Visit Website", "Settings",
                                            "Instructions", "View", "Quit"}));
  EXPECT_EQ(menus.menus[0].selected, 0);
  EXPECT_EQ(songs(), strings{"main"});
}

// Pressed and let go between two updates: never held, still a key.
TEST_F(TitleScreen, AKeyTappedWithinOneTickOpensTheMenu) {
  menus.answers = {{SDLK_UP, SDLK_RETURN}};
  const int tick = input.events.update_now() + 2;
  input.event(tick, testing::key_down(SDLK_c));
  input.event(tick, testing::key_up(SDLK_c));
  close_window(200);
  EXPECT_EQ(run_title(), 2);
  EXPECT_EQ(menus.menus.size(), 1u);
}

TEST_F(TitleScreen, ACancelledMenuStartsNothingAndTheScreenGoesOn) {
  menus.answers = {testing::cancel_menu()};
  open_menu();
  close_window(200);
  EXPECT_EQ(run_title(), -1);
  EXPECT_EQ(menus.menus.size(), 1u);
  EXPECT_FALSE(game::session_running());
  EXPECT_TRUE(testing::actors_double().calls.empty());
}

TEST_F(TitleScreen, F1OpensTheHelpAtItsFirstPage) {
  input.key(input.events.update_now() + 2, SDLK_F1);
  input.key(input.events.update_now() + 10, SDLK_ESCAPE);
  close_window(20);
  int help_page = -1;
  input.clock.on_frame = [&] {
    if (auto* help = dynamic_cast<HelpInteraction*>(interaction_stack.back()); help && help_page < 0) {
      help_page = help->page();
      input.clock.capture_next = true;
    }
  };
  EXPECT_EQ(run_title(), -1);
  EXPECT_EQ(help_page, 0);
  ASSERT_TRUE(input.clock.captured);
  // The counter "Page 1 of 6" in white (shaded glyphs: every channel
  // bright) from x = 448.
  const auto white = [&](int x0, int x1) {
    for (int y = 448; y < 472; ++y)
      for (int x = x0; x < x1; ++x)
        if (const quorvellis::color c = input.clock.captured->pixel(x, y);
            ((c >> 16) & 0xff) >= 0x80 && ((c >> 8) & 0xff) >= 0x80 && (c & 0xff) >= 0x80)
          return true;
    return false;
  };
  EXPECT_TRUE(white(448, 470));
  EXPECT_FALSE(white(400, 448));
  EXPECT_TRUE(menus.menus.empty());
}

struct view_case {
  const char* max_chapter;
  int enabled;
};

TEST_F(TitleScreen, ViewOffersTheChaptersReached) {
  for (const view_case& c : {view_case{nullptr, 1}, view_case{"3", 4}, view_case{"8", 9}, view_case{"12", 9}}) {
    SCOPED_TRACE(c.max_chapter ? c.max_chapter : "missing");
    if (c.max_chapter) settings::set(settings::get_section("general"), "max_chapter", c.max_chapter);
    menus.menus.clear();
    menus.answers = {testing::choose_entry(5), testing::cancel_menu()};
    open_menu();
    close_window(400);
    EXPECT_EQ(run_title(), -1);
    ASSERT_EQ(menus.menus.size(), 2u);
    EXPECT_EQ(menus.menus[1].labels, (strings{"Intro", "Chapter I", "Chapter II", "Chapter III", "Chapter IV",
                                              "Chapter V", "Chapter VI", "Chapter VII", "Conclusion"}));
    std::vector<bool> expected(9, false);
    std::fill_n(expected.begin(), c.enabled, true);
    EXPECT_EQ(menus.menus[1].enabled, expected);
  }
}

TEST_F(TitleScreen, ChapterOnePlaysBothItsPartsAndTheTitleMusicComesBack) {
  settings::set(settings::get_section("general"), "max_chapter", "1");
  menus.answers = {testing::choose_entry(5), testing::choose_entry(1)};
  open_menu();
  close_window(600);
  EXPECT_EQ(run_title(), -1);
  EXPECT_EQ(songs(), (strings{"main", "guild", "tunnels", "main"}));
  EXPECT_EQ(current_music()->name, "main");
}

TEST_F(TitleScreen, VisitWebsiteHandsTheAddressToTheDesktopAndQuits) {
  corvane::testing::recording_opener opener(corvane::testing::recording_opener::record_kind::fifo);
  menus.answers = {testing::choose_entry(2)};
  open_menu();
  EXPECT_EQ(run_title(), -1);
  EXPECT_EQ(opener.record(), corvane::testing::recording_opener::expected_record(product_web_address));
}

TEST_F(TitleScreen, RunTitleScreenPlaysTheIntroFirst) {
  menus.answers = {testing::choose_entry(6)};
  bool title_seen = false;
  input.clock.on_frame = [&] {
    if (!title_seen && dynamic_cast<IntroInteraction*>(interaction_stack.back())) {
      title_seen = true;
      open_menu(1);
    }
  };
  run_title_screen();
  EXPECT_EQ(songs(), (strings{"intro_song", "main"}));
  EXPECT_EQ(current_music(), nullptr);
  // The pause after the title, on the test clock.
  ASSERT_FALSE(input.clock.delays.empty());
  EXPECT_EQ(input.clock.delays.back(), 100u);
}

// Each recorded draw of the title at that clock.
strings title_draws(testing::manual_clock& clock, std::uint32_t ms) {
  clock.now = ms;
  IntroInteraction title;
  testing::draw_recorder recorded;
  title.draw();
  return recorded.lines;
}

TEST_F(TitleScreen, DrawsTheBackdropByTheClockThenTheTitleAndTheVersion) {
  const strings at_0 = title_draws(input.clock, 0);
  const strings at_640 = title_draws(input.clock, 640);
  // The notice leads into the address, as in the version query; a second
  // line follows.
  const std::string text = title_screen_text();
  const std::string first_lines = "Version " + version_text() + "\n" + product_notice + product_web_address + "\n";
  EXPECT_EQ(text.substr(0, first_lines.size()), first_lines);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(text.back(), '\n');
  std::string version_lines;
  {
    testing::draw_recorder drawn;
    get_font("VeraSeBd.ttf", 10)->draw_text(8, 440, text, static_cast<int>(0x808080ffu));
    for (const std::string& l : drawn.lines) version_lines += l + "\n";
  }
  for (const strings* draws : {&at_0, &at_640}) {
    const std::string title_line = "bitmap " + colour_text(testing::title_picture_colour) + " at 0,0 src 0,0 size 320x64";
    const auto title = std::find(draws->begin(), draws->end(), title_line);
    ASSERT_NE(title, draws->end());
    std::string after;
    for (auto it = title + 1; it != draws->end(); ++it) after += *it + "\n";
    EXPECT_EQ(after, version_lines);
  }
  // 640 ms later the view is 2560 / 256 = 10 pixels further right: the
  // first column's tile, once at x = 0, now at 64 - 10.
  const std::string first_column = "bitmap " + colour_text(testing::cursor_colour);
  EXPECT_EQ(at_0.front().rfind(first_column + " at 0,0 ", 0), 0u) << at_0.front();
  const auto moved = std::find_if(at_640.begin(), at_640.end(), [&](const std::string& l) {
    return l.rfind(first_column + " at 54,0 ", 0) == 0;
  });
  EXPECT_NE(moved, at_640.end());
}

TEST(MusicStressTest, ChangesTheSongThirtyTwoTimesAndWaitsInTheLastFifteen) {
  testing::world_screen screen;
  testing::scripted_input input;
  testing::sound_recorder sounds;
  corvane::testing::log_capture log;
  // How many songs had started at each wait.
  std::vector<std::size_t> started_at_wait;
  const auto clock_delay = seams::delay;
  seams::delay = [&](std::uint32_t ms) {
    started_at_wait.push_back(sounds.lines.size());
    clock_delay(ms);
  };
  const int updates_before = seams::finished_input_updates;
  run_music_stress_test();

  strings expected;
  for (int i = 0; i < 32; ++i) expected.push_back(strings{"main", "guild", "tunnels", "rain"}[i % 4] + " 255 255");
  EXPECT_EQ(sounds.lines, expected);
  std::vector<std::size_t> waits;
  for (std::size_t i = 18; i <= 32; ++i) waits.push_back(i);
  EXPECT_EQ(started_at_wait, waits);
  EXPECT_EQ(input.clock.delays, std::vector<std::uint32_t>(15, 1000));
  EXPECT_EQ(seams::finished_input_updates - updates_before, 15);
  EXPECT_EQ(current_music(), nullptr);
  EXPECT_EQ(log.texts(log_info), (strings{"Stress testing music...", "Finished stress tests."}));
}

}  // namespace
}  // namespace corvane::vantrel
