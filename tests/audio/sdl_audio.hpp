// SDL's audio subsystem with a chosen driver for one test, and the output
// file of SDL's "disk" driver.
#pragma once

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace corvane::audio::testing {

class sdl_audio {
 public:
  explicit sdl_audio(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  sdl_audio(const sdl_audio&) = delete;
  sdl_audio& operator=(const sdl_audio&) = delete;
  ~sdl_audio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  bool ok;
};

// Where the disk driver writes, without delay between buffers; removed at
// the end.
class disk_audio_file {
 public:
  disk_audio_file()
      : path(std::filesystem::temp_directory_path() / ("corvane-disk-audio-" + std::to_string(getpid()))) {
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  disk_audio_file(const disk_audio_file&) = delete;
  disk_audio_file& operator=(const disk_audio_file&) = delete;
  ~disk_audio_file() { std::filesystem::remove(path); }

  std::uintmax_t size() const { return std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0; }

  // Until the driver has written `bytes` more, or 10 s have passed.
  void await_growth(std::uintmax_t bytes) const {
    const std::uintmax_t target = size() + bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && size() < target) std::this_thread::yield();
  }

  std::vector<std::int16_t> samples() const {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> result;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      result.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return result;
  }

  // The longest run of samples equal to `value`.
  static std::size_t longest_run(const std::vector<std::int16_t>& samples, std::int16_t value) {
    std::size_t run = 0, longest = 0;
    for (std::int16_t v : samples) {
      run = v == value ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return longest;
  }

  const std::filesystem::path path;
};

}  // namespace corvane::audio::testing
