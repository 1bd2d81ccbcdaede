// The sound window run as a pulldown over a recording output, driven by
// scripted keys: 5 ms frames, 20 ms ticks.
#include "game/ui/sound_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/loop_seams.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/sound_registry.hpp"
#include "recording_audio.hpp"
#include "software_screen.hpp"
#include "sound_files.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel {
namespace {

using testing::key_down;
using testing::key_up;

// 48 high: at rest after 34 ticks, the content steps well before update 40.
constexpr int running_update = 40;

class SoundMenu : public testing::SoftwareScreenTest {
 protected:
  // A skip here also skips the test body, but TearDown still runs. The current song outlives a
  // test, so it is dropped before each one.
  void SetUp() override {
    SoftwareScreenTest::SetUp();
    if (testing::opus_tone().empty()) GTEST_SKIP() << "opusenc cannot be run";
    testing::sound_files();
    stop_music();
  }
  void TearDown() override {
    stop_music();
    SoftwareScreenTest::TearDown();
  }

  void start(const std::string& audio_lines) {
    sound_device().close();
    // The base SetUp may already have loaded the settings, so the file is put in place first, then
    // the store is reset, and init_sound comes last to read the new lines.
    folder.put("config", "[audio]\n" + audio_lines);
    settings::reset_for_tests();
    init_sound();
  }
  // Held at that update of the window's run, released at the next.
  void press(int update, int key) {
    events.at[update].push_back(key_down(key));
    events.at[update + 1].push_back(key_up(key));
  }
  std::string stored(const char* key) { return settings::get(settings::get_section("audio"), key); }

  static std::vector<std::string> labels(const menu_list& list) {
    std::vector<std::string> texts;
    for (const auto& item : list.items) {
      // The cast to a reference throws if an item is of another type, so such an item fails the
      // test instead of dropping out of the list. Runs and lines are joined without a separator.
      std::string text;
      for (const formatted_text::line& line : dynamic_cast<plain_text_menu_item&>(*item).label.lines())
        for (const formatted_text::run& run : line) text += run.text;
      texts.push_back(text);
    }
    return texts;
  }

  // These members are built before SetUp and destroyed after TearDown, so both run with the
  // recording output in place.
  testing::recording_audio audio;
  testing::manual_clock clock;
  testing::scripted_events events;
};

TEST_F(SoundMenu, MusicSwitchedOffShowsBothSwitchesAndKeepsTheSelection) {
  start("");
  play_music(get_music("y"));
  ConfigMenuInteraction window;
  window.rebuild();
  EXPECT_EQ(labels(window.list), (std::vector<std::string>{"Sound effects: on", "Music: on"}));
  // Down at update 40 moves to the second row, space at 42 switches it, and escape at 44 closes
  // the window with -1. The gap of two leaves room for each release at the update after its press.
  press(running_update, SDLK_DOWN);
  press(running_update + 2, SDLK_SPACE);
  press(running_update + 4, SDLK_ESCAPE);
  EXPECT_EQ(run_pulldown_window(window, 320, 48), -1);
  EXPECT_EQ(labels(window.list), (std::vector<std::string>{"Sound effects: on", "Music: off"}));
  EXPECT_EQ(window.list.selected, 1);
  EXPECT_FALSE(music_on());
  EXPECT_EQ(stored("music"), "off");
  // The effects key stays unset: switching one row stores that row's key and not the other.
  EXPECT_EQ(stored("effects"), "");
  EXPECT_TRUE(testing::recording_audio::output()->streams[0]->stopped);
}

TEST_F(SoundMenu, SwitchingMusicOnStartsTheSongChosenWhileItWasOff) {
  start("music=off\n");
  play_music(get_music("y"));
  // With the music off, play_music makes no stream but still records the song, which is what the
  // switch below starts.
  EXPECT_TRUE(testing::recording_audio::output()->streams.empty());
  ConfigMenuInteraction window;
  window.rebuild();
  window.list.selected = 1;
  press(running_update, SDLK_SPACE);
  press(running_update + 2, SDLK_ESCAPE);
  run_pulldown_window(window, 320, 48);
  ASSERT_EQ(testing::recording_audio::output()->streams.size(), 1u);
  EXPECT_TRUE(testing::recording_audio::output()->streams[0]->is_playing());
  EXPECT_EQ(stored("music"), "on");
}

TEST_F(SoundMenu, BothOffClosesTheOutputAndEffectsOnOpensIt) {
  start("music=off\n");
  ConfigMenuInteraction window;
  window.rebuild();
  // The first row is selected from the start, so this turns the effects off. The music is off
  // already, and with neither wanted the output closes.
  press(running_update, SDLK_SPACE);
  bool closed_between = false;
  events.after_push = [&](int update) {
    // Looks at update 42, before the second space has taken effect, so a closed output can come
    // only from the first press.
    if (update == running_update + 2) closed_between = testing::recording_audio::output() == nullptr;
  };
  press(running_update + 2, SDLK_SPACE);
  press(running_update + 4, SDLK_ESCAPE);
  run_pulldown_window(window, 320, 48);
  EXPECT_TRUE(closed_between);
  EXPECT_NE(testing::recording_audio::output(), nullptr);
  EXPECT_EQ(stored("effects"), "on");
  EXPECT_EQ(labels(window.list)[0], "Sound effects: on");
}

TEST_F(SoundMenu, TheWindowIsWrittenForAPersonToLookAt) {
  start("");
  // The counter runs on for the whole process, so updates are measured from its value here.
  const int first = seams::finished_input_updates;
  clock.on_frame = [&] {
    // Update 44 lies after the space at 42 and before the escape at 46, so the picture shows the
    // music already switched. The check on captured keeps later frames from being asked for.
    if (!clock.captured && seams::finished_input_updates - first == running_update + 4) clock.capture_next = true;
  };
  press(running_update, SDLK_DOWN);
  press(running_update + 2, SDLK_SPACE);
  press(running_update + 6, SDLK_ESCAPE);
  // Builds and runs the window by itself, unlike the tests above that call rebuild and
  // run_pulldown_window.
  configure_sound();
  ASSERT_TRUE(clock.captured);
  testing::write_frame_png(*clock.captured, "ui-sound-menu.png");
  EXPECT_EQ(stored("music"), "off");
}

}  // namespace
}  // namespace corvane::vantrel
