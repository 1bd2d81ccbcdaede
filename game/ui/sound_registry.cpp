#include "game/ui/sound_registry.hpp"

#include <map>

#include "audio/loader.hpp"
#include "audio/sample_clip.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/settings.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

// Members are released in reverse order at exit: the song's stream before
// the output it plays on.
struct registry {
  audio::device device;
  std::map<std::string, boost::shared_ptr<Sound>> effects;
  // False until init_sound reads the settings.
  bool effects_on = false;
  bool music_on = false;
  audio::stream_ptr current_music_stream;
};

registry& sounds() {
  static registry r;
  return r;
}

// 255 is the engine's unity gain of 256; 128 stays 128.
int gain(int volume) { return volume * 256 / 255; }

bool switched_on(const settings::section& audio, const char* key) { return settings::get(audio, key) != "off"; }

}  // namespace

std::function<void(const Sound&, int, int)> seams::sound_play_hook;

void Sound::play(int left, int right) {
  if (seams::sound_play_hook) seams::sound_play_hook(*this, left, right);
  if (!sound_device().impl) return;
  registry& r = sounds();
  if (!(is_music ? r.music_on : r.effects_on)) return;
  log_format(log_debug, "Loading sound file (%s)...", name);
  audio::source* src = nullptr;
  if (is_music) {
    if (data.empty()) resource_archive.read("music/" + name + ".it", data);
    src = audio::load(data, "module");
  } else {
    if (!clip) clip = audio::make_sample_clip(audio::load(resource_archive.read("sounds/" + name + ".opus"), "opus"));
    src = audio::make_source(clip);
  }
  log(log_debug, "Playing sound file...");
  audio::stream_ptr stream = sound_device().play(src);
  if (is_music) {
    if (r.current_music_stream) r.current_music_stream->stop();
    r.current_music_stream = stream;
  }
  log(log_debug, "Setting volume/panning...");
  if (stream) {
    stream->set_volume(gain(left), gain(right));
    stream->play();
  }
  log(log_debug, "Music or sound effect should now be playing.");
}

boost::shared_ptr<Sound> get_sound(const std::string& name) {
  boost::shared_ptr<Sound>& s = sounds().effects[name];
  if (!s) s = boost::shared_ptr<Sound>(new Sound(name, false));
  return s;
}

void init_sound() {
  const settings::section& audio = settings::get_section("audio");
  registry& r = sounds();
  r.effects_on = switched_on(audio, "effects");
  r.music_on = switched_on(audio, "music");
  if (!r.effects_on && !r.music_on) return;
  r.current_music_stream.reset();
  r.device.open();
}

audio::device& sound_device() { return sounds().device; }

void pause_sound() { sound_device().pause(true); }

void resume_sound() { sound_device().pause(false); }

}  // namespace corvane::vantrel
