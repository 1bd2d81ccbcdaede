// The sound registry over a recording output: which streams it makes, with
// what volumes, and when it stops them.
#include "game/ui/sound_registry.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <string>
#include <vector>

#include "recording_audio.hpp"
#include "settings_folder.hpp"
#include "sound_files.hpp"
#include "support/log_capture.hpp"
#include "support/unused_name.hpp"
#include "util/exception.hpp"
#include "util/log.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {
namespace {

using testing::recording_output;
using testing::recording_stream;

class SoundRegistry : public testing::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    if (testing::opus_tone().empty()) GTEST_SKIP() << "opusenc cannot be run";
    testing::sound_files();
    stop_music();
    start("");
  }
  void TearDown() override {
    stop_music();
    SettingsFolderTest::TearDown();
  }

  // The "audio" section's lines, then init_sound on a closed output, as at
  // the start of the game.
  void start(const std::string& audio_lines) {
    // With the output closed first, init_sound must decide from the new settings whether to open
    // it.
    sound_device().close();
    folder.put("config", "[audio]\n" + audio_lines);
    settings::reset_for_tests();
    init_sound();
    // Cleared after init_sound, so the tests count only the openings that follow the start.
    recording_output::opened = 0;
  }
  static recording_output& output() {
    recording_output* o = testing::recording_audio::output();
    // Throwing makes a closed output a reported test failure instead of a null dereference.
    if (!o) throw std::logic_error("the sound output is closed");
    return *o;
  }
  static std::size_t stream_count() { return output().streams.size(); }

  testing::recording_audio audio;
};

// No file is put in place for "open": asking for a sound makes the object without reading
// anything, and the file matters only when it is played. An effect and a song may share a name and
// remain two objects.
TEST_F(SoundRegistry, OneSoundPerNameAndKind) {
  const boost::shared_ptr<Sound> open = get_sound("open");
  EXPECT_EQ(get_sound("open"), open);
  EXPECT_FALSE(open->is_music);
  const boost::shared_ptr<Sound> song = get_music("open");
  EXPECT_NE(song, open);
  EXPECT_TRUE(song->is_music);
  EXPECT_EQ(song->name, "open");
  EXPECT_EQ(get_music("open"), song);
  // The empty name gives no song, and play_music takes that null as a request for silence.
  EXPECT_EQ(get_music(""), nullptr);
}

TEST_F(SoundRegistry, ChannelVolumesBecomeGainsOf256) {
  struct row {
    int left, right;
    std::pair<int, int> gains;
  };
  // The top volume of 255 must reach the full gain of 256. The rows agree with v * 256 / 255
  // rounded down: 64 gives 64.25 and so 64, 128 gives 128.5 and so 128.
  for (const row& r : std::vector<row>{{255, 0, {256, 0}}, {64, 64, {64, 64}}, {128, 128, {128, 128}}}) {
    get_sound("x")->play(r.left, r.right);
    recording_stream& s = *output().streams.back();
    EXPECT_EQ(s.volumes(), r.gains) << r.left << ", " << r.right;
    EXPECT_TRUE(s.is_playing());
  }
}

TEST_F(SoundRegistry, AnEffectAndASongAreReadOnceAndEachPlayIsANewStream) {
  const corvane::testing::temp_folder& files = testing::sound_files();
  // The folder is shared by the whole process, so this test uses files of its own, which it can
  // remove without taking "x" or "y" from the others.
  files.put("sounds/read_once.opus", testing::opus_tone());
  files.put("music/read_once.it", content::impulse_tracker_module());
  get_sound("read_once")->play(255, 255);
  get_music("read_once")->play(255, 255);
  boost::filesystem::remove(files / "sounds/read_once.opus");
  boost::filesystem::remove(files / "music/read_once.it");
  // With the files gone, another read would throw, so these plays must use the data kept from the
  // first ones.
  EXPECT_NO_THROW(get_sound("read_once")->play(255, 255));
  EXPECT_NO_THROW(get_music("read_once")->play(255, 255));
  ASSERT_EQ(stream_count(), 4u);
  // A song's new stream replaces its old one.
  EXPECT_TRUE(output().streams[1]->stopped);
  // Streams 0 and 2 are the effect and 1 and 3 the song. An effect may overlap an earlier play of
  // itself, while a song may not.
  EXPECT_FALSE(output().streams[0]->stopped);
  EXPECT_TRUE(output().streams[3]->is_playing());
}

TEST_F(SoundRegistry, AMissingFileFailsThePlayAndTheNextPlayTriesAgain) {
  // A name not used before, so that neither a file nor data kept from an earlier test can satisfy
  // the first play.
  const std::string name = corvane::testing::unused_name("late");
  for (const auto& [sound, file] : std::vector<std::pair<boost::shared_ptr<Sound>, std::string>>{
           {get_sound(name), "sounds/" + name + ".opus"}, {get_music(name), "music/" + name + ".it"}}) {
    const std::size_t before = stream_count();
    EXPECT_THROW(sound->play(255, 255), file_not_found) << file;
    // The read fails before any stream is made, so a failed play leaves nothing behind in the
    // output.
    EXPECT_EQ(stream_count(), before);
    testing::sound_files().put(file, file.ends_with(".it") ? content::impulse_tracker_module()
                                                           : testing::opus_tone());
    // The same object is played again, so the failure must not have been remembered in it or for
    // its name.
    EXPECT_NO_THROW(sound->play(255, 255)) << file;
    EXPECT_EQ(stream_count(), before + 1);
  }
}

TEST_F(SoundRegistry, ANameThatIsNoPlainNameFailsThePlayBeforeAnyRead) {
  // The files the name would reach.
  testing::sound_files().put("escaped.opus", testing::opus_tone());
  // "music/../escaped.it" leads to this file, and the effect's path leads to the one above. Both
  // exist, so these plays can fail only because the name is refused.
  testing::sound_files().put("escaped.it", content::impulse_tracker_module());
  for (const auto& [sound, kind] : std::vector<std::pair<boost::shared_ptr<Sound>, std::string>>{
           {get_sound("../escaped"), "Sound"},
           {get_music("../escaped"), "Sound"},
           {get_sound("sub\\escaped"), "Sound"}}) {
    const std::size_t before = stream_count();
    try {
      sound->play(255, 255);
      ADD_FAILURE() << "played " << sound->name;
    } catch (const std::runtime_error& e) {
      // The exact text tells a refused name from any other runtime error. Songs are reported as
      // "Sound" too.
      EXPECT_EQ(std::string(e.what()), refused_name_message(kind, sound->name));
    }
    EXPECT_EQ(stream_count(), before) << sound->name;
  }
}

// When each stream stopped: how many streams there were, and whether the
// newest had started.
struct stop_moment {
  int stopped, streams_then;
  bool newest_paused;
};

TEST_F(SoundRegistry, TheCurrentSongKeepsPlayingAndAnotherStopsItFirst) {
  play_music(get_music("y"));
  ASSERT_EQ(stream_count(), 1u);
  // get_music returns the same object for the same name, so this counts as the current song and
  // the stream runs on untouched.
  play_music(get_music("y"));
  EXPECT_EQ(stream_count(), 1u);
  EXPECT_FALSE(output().streams[0]->stopped);

  std::vector<stop_moment> stops;
  // The callback is static and refers to a local list, so it has to be cleared before the test
  // returns.
  recording_stream::on_stop = [&](recording_stream& s) {
    stops.push_back({s.number, static_cast<int>(stream_count()), output().streams.back()->is_paused()});
  };
  play_music(get_music("z"));
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].stopped, 0);
  // One stream at that moment means that play_music stopped the old song before the new stream was
  // made.
  EXPECT_EQ(stops[0].streams_then, 1);
  ASSERT_EQ(stream_count(), 2u);
  EXPECT_TRUE(output().streams[1]->is_playing());

  // No song stops the music and plays nothing.
  play_music(get_music(""));
  EXPECT_EQ(stream_count(), 2u);
  EXPECT_TRUE(output().streams[1]->stopped);
  play_music(get_music(""));
  // Asking for silence again stops nothing more: one stop came from the change to "z" and one from
  // the first null song.
  EXPECT_EQ(stops.size(), 2u);
  recording_stream::on_stop = nullptr;

  play_music_named("y");
  EXPECT_EQ(stream_count(), 3u);
  // play_music_named also records its song as the current one, so this call finds it already
  // playing.
  play_music(get_music("y"));
  EXPECT_EQ(stream_count(), 3u);
}

TEST_F(SoundRegistry, ASongPlayedDirectlyStopsTheOldStreamBetweenMakingAndStartingTheNew) {
  get_music("y")->play(255, 255);
  std::vector<stop_moment> stops;
  recording_stream::on_stop = [&](recording_stream& s) {
    stops.push_back({s.number, static_cast<int>(stream_count()), output().streams.back()->is_paused()});
  };
  get_music("z")->play(255, 255);
  recording_stream::on_stop = nullptr;
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].stopped, 0);
  // Unlike play_music, a direct play makes the new stream first. Two streams exist when the old
  // one stops, and the new one is still paused, so the songs never sound together.
  EXPECT_EQ(stops[0].streams_then, 2);
  EXPECT_TRUE(stops[0].newest_paused);
  EXPECT_TRUE(output().streams[1]->is_playing());
}

// A missing key counts as on, and so does any value here other than the exact lower-case "off",
// including "Off" and "0".
TEST_F(SoundRegistry, OnlyExactlyOffSwitchesOff) {
  struct row {
    const char* lines;
    bool effects, music;
  };
  for (const row& r : std::vector<row>{{"", true, true},
                                       {"effects=off\n", false, true},
                                       {"music=off\n", true, false},
                                       {"effects=Off\nmusic=OFF\n", true, true},
                                       {"effects=on\nmusic=0\n", true, true}}) {
    start(r.lines);
    EXPECT_EQ(sound_effects_on(), r.effects) << r.lines;
    EXPECT_EQ(music_on(), r.music) << r.lines;
  }
}

TEST_F(SoundRegistry, BothSwitchesOffCloseTheOutputAndEitherOpensItAgain) {
  start("effects=off\nmusic=off\n");
  EXPECT_EQ(testing::recording_audio::output(), nullptr);
  // With the output closed a play does nothing and does not throw, so callers need not ask about
  // the switches first.
  EXPECT_NO_THROW(get_sound("x")->play(255, 255));
  play_music(get_music("y"));

  switch_sound_effects(true);
  EXPECT_EQ(recording_output::opened, 1);
  get_sound("x")->play(255, 255);
  // The one stream is the effect. The song recorded above stays silent because the music is still
  // off.
  EXPECT_EQ(stream_count(), 1u);
  switch_sound_effects(false);
  EXPECT_EQ(testing::recording_audio::output(), nullptr);

  // The song recorded while everything was off starts with the music.
  switch_music(true);
  EXPECT_EQ(recording_output::opened, 2);
  // The output was closed and opened again, so its list of streams starts empty and the single
  // stream is the song.
  ASSERT_EQ(stream_count(), 1u);
  EXPECT_TRUE(output().streams[0]->is_playing());
  switch_sound_effects(true);
  // The music already holds the output open, so switching the effects on does not open it a second
  // time.
  EXPECT_EQ(recording_output::opened, 2);
}

TEST_F(SoundRegistry, MusicComingBackOnStartsTheSongAgain) {
  play_music(get_music("y"));
  switch_music(false);
  EXPECT_TRUE(output().streams[0]->stopped);
  play_music(get_music("z"));
  // The change to "z" is recorded while the music is off, without a stream; the second stream
  // appears only with the switch below.
  EXPECT_EQ(stream_count(), 1u);
  switch_music(true);
  ASSERT_EQ(stream_count(), 2u);
  EXPECT_TRUE(output().streams[1]->is_playing());
  // The effects stayed on throughout, so the output was never closed and never had to be opened
  // again.
  EXPECT_EQ(recording_output::opened, 0);
}

TEST_F(SoundRegistry, PlayShutdownAndTheOpusTestLogTheirSteps) {
  corvane::testing::log_capture logged;
  get_sound("x")->play(255, 255);
  shutdown_sound();
  EXPECT_EQ(testing::recording_audio::output(), nullptr);
  // Runs after the shutdown, so the test stages must get through with the output closed.
  run_opus_test();
  EXPECT_EQ(logged.texts(log_debug),
            (std::vector<std::string>{"Loading sound file (x)...", "Playing sound file...",
                                      "Setting volume/panning...", "Music or sound effect should now be playing.",
                                      "Running opus test, stage 1...", "Running opus test, stage 2...",
                                      "Running opus test, stage 3...", "Finished running opus test."}));
  // The two shutdown lines are logged at the error level although they report the normal course.
  EXPECT_EQ(logged.texts(log_error),
            (std::vector<std::string>{"Shutting down sound system...", "Sound system successfully shut down."}));
}

// The order of the arguments is lower bound, value, upper bound, unlike std::clamp, which takes
// the value first. Equal bounds are allowed and give that bound.
TEST(SoundClamp, KeepsTheValueWithinTheBounds) {
  EXPECT_EQ(clamp(0, -5, 10), 0);
  EXPECT_EQ(clamp(0, 15, 10), 10);
  EXPECT_EQ(clamp(0, 7, 10), 7);
  EXPECT_EQ(clamp(3, 3, 3), 3);
}

}  // namespace
}  // namespace corvane::vantrel
