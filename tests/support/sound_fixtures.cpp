#include "support/sound_fixtures.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

extern char** environ;

namespace corvane::audio::testing {

namespace {

void put_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void put_be16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>((value >> 8) & 0xff));
  out.push_back(static_cast<char>(value & 0xff));
}

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string wav_tone(double seconds, double frequency, int channels) {
  const int rate = 48000;
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t data_bytes = frames * static_cast<std::uint32_t>(channels) * 2;
  std::string wav = "RIFF";
  put_le(wav, 36 + data_bytes, 4);
  wav += "WAVEfmt ";
  put_le(wav, 16, 4);
  put_le(wav, 1, 2);
  put_le(wav, static_cast<std::uint32_t>(channels), 2);
  put_le(wav, rate, 4);
  put_le(wav, rate * static_cast<std::uint32_t>(channels) * 2, 4);
  put_le(wav, static_cast<std::uint32_t>(channels) * 2, 2);
  put_le(wav, 16, 2);
  wav += "data";
  put_le(wav, data_bytes, 4);
  for (std::uint32_t f = 0; f < frames; ++f) {
    const double v = 12000.0 * std::sin(2.0 * std::numbers::pi * frequency * f / rate);
    for (int c = 0; c < channels; ++c) put_le(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
  }
  return wav;
}

std::string encode_opus(const std::string& wav) {
  const auto dir = std::filesystem::temp_directory_path() / ("corvane-opus-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto in = dir / "in.wav";
  const auto out = dir / "out.opus";
  std::ofstream(in, std::ios::binary) << wav;
  const std::string in_text = in.string(), out_text = out.string();
  const char* argv[] = {"opusenc", "--quiet", in_text.c_str(), out_text.c_str(), nullptr};
  pid_t pid = 0;
  std::string result;
  if (posix_spawnp(&pid, "opusenc", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) result = slurp(out);
  }
  std::filesystem::remove_all(dir);
  return result;
}

std::string square_wave_module() {
  std::string mod(20, '\0');  // song title
  mod.replace(0, 6, "square");
  // Sample 1: 32 bytes of square wave, looped whole; samples 2..31 empty.
  for (int s = 0; s < 31; ++s) {
    std::string header(22, '\0');
    if (s == 0) {
      header.replace(0, 6, "square");
      mod += header;
      put_be16(mod, 16);  // length in words
      mod.push_back(0);   // finetune
      mod.push_back(64);  // volume
      put_be16(mod, 0);   // loop start
      put_be16(mod, 16);  // loop length in words
    } else {
      mod += header;
      put_be16(mod, 0);
      mod.push_back(0);
      mod.push_back(0);
      put_be16(mod, 0);
      put_be16(mod, 1);
    }
  }
  mod.push_back(1);    // song length: one order
  mod.push_back(127);  // restart byte
  mod += std::string(128, '\0');  // order table: pattern 0
  mod += "M.K.";
  // Pattern 0: row 0 starts sample 1 at period 428 (C-2) on channel 1.
  std::string pattern(64 * 4 * 4, '\0');
  pattern[0] = static_cast<char>(0x00 | ((428 >> 8) & 0x0f));
  pattern[1] = static_cast<char>(428 & 0xff);
  pattern[2] = static_cast<char>(0x10);
  mod += pattern;
  for (int i = 0; i < 32; ++i) mod.push_back(static_cast<char>(i < 16 ? 100 : -100));
  return mod;
}

std::string impulse_tracker_module() {
  constexpr std::uint32_t rows = 32;
  constexpr std::uint32_t sample_bytes = 32;
  constexpr std::uint32_t header_size = 0xc0, order_count = 2, sample_header_size = 0x50;
  constexpr std::uint32_t sample_header_at = header_size + order_count + 4 + 4;  // orders, one sample and one pattern offset
  constexpr std::uint32_t pattern_at = sample_header_at + sample_header_size;
  // Row 0 plays C-5 with sample 1 on channel 1; the other rows are empty.
  std::string packed = {char(0x81), char(0x03), char(60), char(1), char(0)};
  packed += std::string(rows - 1, '\0');
  const std::uint32_t sample_data_at = pattern_at + 8 + static_cast<std::uint32_t>(packed.size());

  std::string it = "IMPM";
  std::string title(26, '\0');
  title.replace(0, 6, "square");
  it += title;
  put_le(it, 0x1004, 2);          // pattern row highlight
  put_le(it, order_count, 2);
  put_le(it, 0, 2);               // instruments: none, samples play directly
  put_le(it, 1, 2);               // samples
  put_le(it, 1, 2);               // patterns
  put_le(it, 0x0214, 2);          // made with
  put_le(it, 0x0214, 2);          // compatible with
  put_le(it, 0x0009, 2);          // stereo, linear slides
  put_le(it, 0, 2);               // no message
  for (int byte : {128, 48, 1, 125, 128, 0}) it.push_back(static_cast<char>(byte));  // volumes, speed 1, tempo 125
  put_le(it, 0, 2);               // message length
  put_le(it, 0, 4);               // message offset
  put_le(it, 0, 4);               // reserved
  it.push_back(32);               // channel 1 centred
  it += std::string(63, static_cast<char>(160));  // the others off
  it += std::string(64, static_cast<char>(64));   // channel volumes
  it.push_back(0);                                // orders: pattern 0, end of song
  it.push_back(static_cast<char>(255));
  put_le(it, sample_header_at, 4);
  put_le(it, pattern_at, 4);

  it += "IMPS";
  it += std::string(12, '\0');   // file name
  it.push_back(0);
  it.push_back(64);               // global volume
  it.push_back(0x11);             // has data, looped, 8-bit
  it.push_back(64);               // volume
  std::string name(26, '\0');
  name.replace(0, 6, "square");
  it += name;
  it.push_back(0x01);             // signed samples
  it.push_back(32);               // panning
  put_le(it, sample_bytes, 4);    // length
  put_le(it, 0, 4);               // loop start
  put_le(it, sample_bytes, 4);    // loop end
  put_le(it, 8363, 4);            // C-5 rate
  put_le(it, 0, 4);               // sustain loop
  put_le(it, 0, 4);
  put_le(it, sample_data_at, 4);
  put_le(it, 0, 4);               // vibrato

  put_le(it, static_cast<std::uint32_t>(packed.size()), 2);
  put_le(it, rows, 2);
  put_le(it, 0, 4);
  it += packed;
  for (std::uint32_t i = 0; i < sample_bytes; ++i) it.push_back(static_cast<char>(i < sample_bytes / 2 ? 100 : -100));
  return it;
}

}  // namespace corvane::audio::testing
