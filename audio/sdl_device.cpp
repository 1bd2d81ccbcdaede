/*
 * Opens the default SDL output and lets its callback run the mixer over the play list. The
 * callback works on SDL's audio thread while holding the device lock, so play and the streams take
 * the same lock before touching shared state. A stream gives up its device id once it is finished
 * or stopped, which lets callers keep it after the device has closed.
 */
#include "audio/sdl_device.hpp"

#include <SDL.h>

#include <cstdlib>

#include "audio/device.hpp"
#include "audio/mixer.hpp"
#include "util/exception.hpp"
#include "util/log.hpp"
#include "util/log_format.hpp"

namespace corvane::audio {

namespace {

const char* or_empty(const char* text) { return text != nullptr ? text : ""; }

class sdl_stream final : public stream {
 public:
  sdl_stream(source* src_, SDL_AudioDeviceID device) : stream(src_), device_id(device) {}

  void lock() override {
    if (device_id == 0) return;
    SDL_LockAudioDevice(device_id);
    // The mixer never reads a finished stream again, so it can leave the
    // device alone from now on.
    if (finished) {
      // Releases the lock just taken, since unlock does nothing once the id is 0.
      SDL_UnlockAudioDevice(device_id);
      device_id = 0;
    }
  }

  void unlock() override {
    if (device_id != 0) SDL_UnlockAudioDevice(device_id);
  }

  void stop() override {
    if (device_id == 0) {
      finished = true;
      return;
    }
    // The id is cleared under the lock, so a copy is needed to unlock.
    const SDL_AudioDeviceID held = device_id;
    SDL_LockAudioDevice(held);
    finished = true;
    device_id = 0;
    SDL_UnlockAudioDevice(held);
  }

 private:
  // 0 once detached: the stream then never touches the device.
  SDL_AudioDeviceID device_id;
};

class sdl_device_impl final : public device_impl {
 public:
  sdl_device_impl() {
    log_format(log_info, "SDL Audio driver: '%s'", or_empty(SDL_GetCurrentAudioDriver()));
    const int n = SDL_GetNumAudioDevices(0);
    if (n < 1) BOOST_THROW_EXCEPTION(error("No SDL audio device available."));
    for (int i = 0; i < n; ++i) log_format(log_info, "   Device %s: '%s'", i, or_empty(SDL_GetAudioDeviceName(i, 0)));
    spec.freq = sample_rate;
    spec.format = AUDIO_S16LSB;
    spec.channels = channels;
    spec.samples = 4096;
    spec.callback = &sdl_device_impl::mix_callback;
    spec.userdata = this;
    // SDL_OpenAudio works on device 1, the id the other calls need. With no obtained spec, SDL
    // converts to the hardware's format itself. The device starts paused: no callback comes before
    // pause(false).
    device_id = SDL_OpenAudio(&spec, nullptr) == 0 ? 1 : 0;
    if (device_id == 0)
      BOOST_THROW_EXCEPTION(error(std::string("Failed to open SDL audio device: ") + SDL_GetError()));
  }

  ~sdl_device_impl() override {
    // Pausing first keeps the callback from changing the list during the loop. The streams must
    // detach before the device closes.
    SDL_PauseAudioDevice(device_id, 1);
    for (const stream_ptr& s : mix.streams) s->stop();
    log(log_info, "Closed sdl audio device.");
    SDL_CloseAudio();
  }

  stream_ptr play(source* src) override {
    stream_ptr s(new sdl_stream(src, device_id));
    if (device_id != 0) SDL_LockAudioDevice(device_id);
    try {
      mix.streams.push_back(s);
    } catch (...) {
      if (device_id != 0) SDL_UnlockAudioDevice(device_id);
      throw;
    }
    if (device_id != 0) SDL_UnlockAudioDevice(device_id);
    return s;
  }

  void pause(bool paused) override { SDL_PauseAudioDevice(device_id, paused ? 1 : 0); }

 private:
  static void mix_callback(void* userdata, Uint8* buffer, int bytes) {
    auto* self = static_cast<sdl_device_impl*>(userdata);
    // Bytes to samples: with two channels, 4096 frames are 16384 bytes, so 8192 samples.
    self->mix.mix(reinterpret_cast<std::int16_t*>(buffer), bytes / 2);
  }

  mixer mix;
  SDL_AudioSpec spec{};
  SDL_AudioDeviceID device_id = 0;
};

device_impl_registration sdl_registration(&create_sdl_device_impl, "sdl");
const int clear_at_exit = std::atexit(&device_impl_registration::clear);

}  // namespace

device_impl* create_sdl_device_impl() { return new sdl_device_impl(); }

void link_sdl_device() { (void)clear_at_exit; }

}  // namespace corvane::audio
