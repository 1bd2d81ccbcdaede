/*
 * Keeps every named sound, the two switches, the current song and the audio output in one
 * registry. Asking for a sound only creates its entry; Sound::play reads and decodes the file,
 * then hands a source to the device. The output is open only while at least one switch is on, so
 * the switch functions open and close it as well as setting their flag. init_sound has to run
 * first, because both switches start out off.
 */
#include "game/ui/sound_registry.hpp"

#include <map>
#include <stdexcept>

#include "audio/loader.hpp"
#include "audio/sample_clip.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/settings.hpp"
#include "util/log_format.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {

namespace {

using sound_map = std::map<std::string, boost::shared_ptr<Sound>>;

// Members are released in reverse order at exit: the current song, the
// registries, then the song's stream before the output it plays on.
struct registry {
  audio::device device;
  audio::stream_ptr current_music_stream;
  sound_map effects;
  sound_map music;
  // False until init_sound reads the settings.
  bool effects_on = false;
  bool music_on = false;
  // The song that should be playing; kept while music is off.
  boost::shared_ptr<Sound> current_music;
};

// Built on the first call, so it does not depend on the initialisation order of other globals.
registry& sounds() {
  static registry r;
  return r;
}

// 255 is the engine's unity gain of 256; 128 stays 128.
int gain(int volume) { return volume * 256 / 255; }

// A missing key reads as "", which is not "off", so a new config file starts with sound on.
bool switched_on(const settings::section& audio, const char* key) { return settings::get(audio, key) != "off"; }

boost::shared_ptr<Sound> registered(sound_map& map, const std::string& name, bool is_music) {
  // Indexing inserts a null pointer for a new name, which the next line fills. Later requests get
  // the same object, which lets play_music compare songs by pointer.
  boost::shared_ptr<Sound>& s = map[name];
  if (!s) s = boost::shared_ptr<Sound>(new Sound(name, is_music));
  return s;
}

void release_music_stream() {
  registry& r = sounds();
  if (r.current_music_stream) r.current_music_stream->stop();
  r.current_music_stream.reset();
}

// The song's stream goes before the driver it belongs to.
void close_output() {
  sounds().current_music_stream.reset();
  sound_device().close();
}

void reopen_output() {
  close_output();
  sound_device().open();
}

std::string read_archive_file(const std::string& path) {
  std::string bytes;
  resource_archive.read(path, bytes);
  return bytes;
}

}  // namespace

std::function<void(const Sound&, int, int)> seams::sound_play_hook;

void Sound::play(int left, int right) {
  if (seams::sound_play_hook) seams::sound_play_hook(*this, left, right);
  // This check and the next come before the name check, so a refused name throws only when the
  // sound would really be played.
  if (!sound_device().impl) return;
  registry& r = sounds();
  if (!(is_music ? r.music_on : r.effects_on)) return;
  // Scripts name sounds: none may reach another folder.
  if (!is_plain_name(name)) throw std::runtime_error(refused_name_message("Sound", name));
  log_format(log_debug, "Loading sound file (%s)...", name);
  audio::source* src = nullptr;
  if (is_music) {
    // Empty means not read yet. A read that throws leaves it empty, so the next play reads again.
    if (data.empty()) data = read_archive_file("music/" + name + ".it");
    src = audio::load(data, "module");
  } else {
    // Assigned only once decoding has succeeded; later plays make a new source from the same clip.
    if (!clip) clip = audio::make_sample_clip(audio::load(read_archive_file("sounds/" + name + ".opus"), "opus"));
    src = audio::make_source(clip);
  }
  log(log_debug, "Playing sound file...");
  audio::stream_ptr stream = sound_device().play(src);
  if (is_music) {
    // The old song stops only after the new one has loaded, so a load that throws leaves the old
    // stream in place.
    release_music_stream();
    r.current_music_stream = stream;
  }
  log(log_debug, "Setting volume/panning...");
  if (stream) {
    // Set before the stream starts, so no part of it is heard at another volume. For example, 255
    // becomes 256, and 128 becomes 32768 / 255, cut to 128.
    stream->set_volume(gain(left), gain(right));
    stream->play();
  }
  log(log_debug, "Music or sound effect should now be playing.");
}

boost::shared_ptr<Sound> get_sound(const std::string& name) { return registered(sounds().effects, name, false); }

boost::shared_ptr<Sound> get_music(const std::string& name) {
  if (name.empty()) return {};
  return registered(sounds().music, name, true);
}

void play_music(const boost::shared_ptr<Sound>& song) {
  // Also true when both are empty, so stopping twice is harmless.
  if (song == sounds().current_music) return;
  stop_music();
  // Recorded before playing, so the song stays current even if play returns early or throws.
  sounds().current_music = song;
  if (song) song->play(255, 255);
}

void play_music_named(const std::string& name) { play_music(get_music(name)); }

boost::shared_ptr<Sound> current_music() { return sounds().current_music; }

void stop_music() {
  release_music_stream();
  sounds().current_music.reset();
}

void init_sound() {
  const settings::section& audio = settings::get_section("audio");
  registry& r = sounds();
  r.effects_on = switched_on(audio, "effects");
  r.music_on = switched_on(audio, "music");
  // With both switches off the output stays closed until one of them is turned on.
  if (r.effects_on || r.music_on) reopen_output();
}

void shutdown_sound() {
  log(log_error, "Shutting down sound system...");
  close_output();
  log(log_error, "Sound system successfully shut down.");
}

bool sound_effects_on() { return sounds().effects_on; }

bool music_on() { return sounds().music_on; }

void switch_sound_effects(bool on) {
  registry& r = sounds();
  if (r.effects_on == on) return;
  r.effects_on = on;
  // While music is on the output is already open and has to stay open, so only the flag changes.
  // With music off, effects alone decide whether it is open.
  if (!r.music_on) {
    if (on)
      reopen_output();
    else
      close_output();
  }
}

void switch_music(bool on) {
  registry& r = sounds();
  if (r.music_on == on) return;
  // Set before the play at the end, which would return early if the switch were still off.
  r.music_on = on;
  if (!on) {
    // Only the stream goes. current_music is kept, so the song can start again when music comes
    // back on.
    release_music_stream();
    if (!r.effects_on) close_output();
    return;
  }
  // If effects are on the output is already open, and reopening it would close it under them.
  if (!r.effects_on) reopen_output();
  if (r.current_music) r.current_music->play(255, 255);
}

audio::device& sound_device() { return sounds().device; }

void pause_sound() { sound_device().pause(true); }

void resume_sound() { sound_device().pause(false); }

void run_opus_test() {
  log(log_debug, "Running opus test, stage 1...");
  const std::string bytes = read_archive_file("sounds/step.opus");
  log(log_debug, "Running opus test, stage 2...");
  audio::source* src = audio::load(bytes, "opus");
  log(log_debug, "Running opus test, stage 3...");
  const audio::clip_ptr decoded = audio::make_sample_clip(src);
  log(log_debug, "Finished running opus test.");
}

int clamp(int lo, int v, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace corvane::vantrel
