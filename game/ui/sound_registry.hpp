// The game's named sounds: effects ("sounds/<name>.opus") and songs
// ("music/<name>.it") from resource_archive, loaded on first play, played
// through the process-wide audio output with two channel volumes; the one
// current song, and the two switches of section "audio" that turn effects
// and music on or off.
#pragma once

#include <functional>
#include <string>

#include <boost/shared_ptr.hpp>

#include "audio/clip.hpp"
#include "audio/device.hpp"

namespace corvane::vantrel {

// One per name and kind, never copied.
class Sound {
 public:
  Sound(std::string name, bool is_music) : name(std::move(name)), is_music(is_music) {}
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // left and right are 0 to 255 (255 = full). Nothing without an audio
  // output or while the sound's kind is switched off. A missing or broken
  // file throws, and the next play tries again; so does a name that is no
  // plain name (util/plain_name.hpp), before any read. A song replaces the one
  // playing.
  void play(int left, int right);

  const std::string name;
  const bool is_music;

 private:
  // An effect decoded whole on its first play; empty for songs.
  audio::clip_ptr clip;
  // A song's module bytes, read on its first play and decoded anew at each.
  std::string data;
};

namespace seams {
// Tests only: sees every Sound::play as it starts, whether or not the
// sound's kind is switched on; the play then goes on.
extern std::function<void(const Sound&, int left, int right)> sound_play_hook;
}  // namespace seams

// The effect of that name, made (not loaded) on first request.
boost::shared_ptr<Sound> get_sound(const std::string& name);
// The song of that name, made on first request; none for the empty name.
boost::shared_ptr<Sound> get_music(const std::string& name);

// Makes the song the current music. The current song again keeps playing;
// an empty one stops the music. While music is off the song is only
// recorded, so switching music on starts it.
void play_music(const boost::shared_ptr<Sound>& song);
void play_music_named(const std::string& name);
// Stops the current song and forgets it.
void stop_music();
// The song play_music made current; none after stop_music.
boost::shared_ptr<Sound> current_music();

// Reads the switches "effects" and "music" of the settings' "audio" section
// (only "off" is off) and opens the audio output when either is on.
void init_sound();
// Closes the audio output at the end of the run; the sounds stay.
void shutdown_sound();

bool sound_effects_on();
bool music_on();
// The switches of the sound window. The output is closed while both are
// off and opened again when either comes back on; music coming on starts
// the current song from its beginning. Neither touches the settings.
void switch_sound_effects(bool on);
void switch_music(bool on);

// The process-wide audio output.
audio::device& sound_device();

// Repeated calls without a change do nothing; the mark carries over to the
// next driver the device opens.
void pause_sound();
void resume_sound();

// A diagnostic of the Opus path: "sounds/step.opus" read and decoded whole,
// each stage logged. Errors pass on.
void run_opus_test();

// lo when v < lo, else hi when v > hi, else v.
int clamp(int lo, int v, int hi);

}  // namespace corvane::vantrel
