/*
 * Turns line-based descriptions into the bytes of sound files, by two separate paths. For plain
 * sounds, parse_sound_description yields segments, synthesize renders them to mono samples,
 * wav_file adds the header, and encode_opus passes the result through an external program and a
 * temporary directory. For tracker music, parse_tracker_tune fills a tracker_tune, which
 * impulse_tracker_module validates and lays out, working out every offset before it writes the
 * first byte. The files are built in memory as strings by appending fields, so the order of the
 * put calls is the file format itself.
 */
#include "tools/content/sound_writers.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <stdexcept>

#include "tools/content/description_text.hpp"

// POSIX leaves this declaration to the program; encode_opus needs it to give the child process the
// same environment.
extern char** environ;

namespace corvane::content {

namespace {

// Appends the low `bytes` bytes, lowest first, and drops the rest: 0x1004 in 2 bytes becomes 04
// 10. At most 4 bytes, since a 32-bit value cannot be shifted by 32.
void put_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The "M.K." module stores its 16-bit fields high byte first, unlike the other formats here: 16
// becomes 00 10.
void put_be16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>((value >> 8) & 0xff));
  out.push_back(static_cast<char>(value & 0xff));
}

// A file that cannot be opened reads as an empty string, which encode_opus then returns as its
// sign of failure.
std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Longer sounds are surely a mistake in a description.
constexpr double longest_sound = 60.0;

}  // namespace

// The vector counts the samples of all channels together, so `channels` affects only header
// fields; callers must supply whole frames.
std::string wav_file(const std::vector<std::int16_t>& samples, int channels) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string wav = "RIFF";
  // The RIFF size leaves out its own 8 leading bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36. One second of mono has 96000 data bytes and gives 96036.
  put_le(wav, 36 + data_bytes, 4);
  wav += "WAVEfmt ";
  put_le(wav, 16, 4);
  // Format 1 is uncompressed PCM.
  put_le(wav, 1, 2);
  put_le(wav, static_cast<std::uint32_t>(channels), 2);
  put_le(wav, sound_rate, 4);
  // Bytes per second, then bytes per frame: stereo gives 192000 and 4.
  put_le(wav, sound_rate * static_cast<std::uint32_t>(channels) * 2, 4);
  put_le(wav, static_cast<std::uint32_t>(channels) * 2, 2);
  put_le(wav, 16, 2);
  wav += "data";
  put_le(wav, data_bytes, 4);
  for (const std::int16_t sample : samples) put_le(wav, static_cast<std::uint16_t>(sample), 2);
  return wav;
}

std::string wav_tone(double seconds, double frequency, int channels) {
  // Fractions of a frame are cut off; `seconds` must not be negative, as the result is unsigned.
  const auto frames = static_cast<std::uint32_t>(seconds * sound_rate);
  std::vector<std::int16_t> samples;
  samples.reserve(static_cast<std::size_t>(frames) * channels);
  for (std::uint32_t f = 0; f < frames; ++f) {
    // The frequency is constant, so the phase can come straight from the frame index. The peak of
    // 12000 is a little over a third of the 16-bit range.
    const double v = 12000.0 * std::sin(2.0 * std::numbers::pi * frequency * f / sound_rate);
    for (int c = 0; c < channels; ++c) samples.push_back(static_cast<std::int16_t>(v));
  }
  return wav_file(samples, channels);
}

// Each line fills a fresh segment, so words left out keep the struct's defaults. The range checks
// follow the branches and cover every kind at once.
std::vector<sound_segment> parse_sound_description(const std::string& text) {
  std::vector<sound_segment> segments;
  double total = 0;
  for (const description_line& line : description_lines(text)) {
    if (line.words.empty()) continue;
    const std::string& kind = line.words[0];
    sound_segment s;
    // Index of the first optional volume word. 0 can mean "takes no volume" because word 0 is the
    // segment's kind.
    std::size_t volume_at = 0;
    if (kind == "tone") {
      expect_words(line, 3, 5);
      s.start_frequency = s.end_frequency = number_word(line, line.words[1]);
      s.seconds = number_word(line, line.words[2]);
      volume_at = 3;
    } else if (kind == "sweep") {
      expect_words(line, 4, 6);
      s.start_frequency = number_word(line, line.words[1]);
      s.end_frequency = number_word(line, line.words[2]);
      s.seconds = number_word(line, line.words[3]);
      volume_at = 4;
    } else if (kind == "noise") {
      expect_words(line, 2, 4);
      s.kind = sound_segment::noise;
      s.seconds = number_word(line, line.words[1]);
      volume_at = 2;
    } else if (kind == "silence") {
      expect_words(line, 2, 2);
      s.kind = sound_segment::silence;
      s.seconds = number_word(line, line.words[1]);
    } else {
      throw_line_error(line, "unknown sound segment '" + kind + "'");
    }
    // A single volume holds for the whole segment, so it sets both ends; a second one then
    // replaces only the end. "noise 1 0.8 0.2" falls from 0.8 to 0.2, "noise 1 0.8" stays at 0.8.
    if (volume_at && line.words.size() > volume_at) s.volume = s.end_volume = number_word(line, line.words[volume_at]);
    if (volume_at && line.words.size() > volume_at + 1) s.end_volume = number_word(line, line.words[volume_at + 1]);
    for (const double v : {s.seconds, s.start_frequency, s.end_frequency, s.volume, s.end_volume})
      if (v < 0) throw_line_error(line, "negative value");
    if (s.volume > 1 || s.end_volume > 1) throw_line_error(line, "volume above 1");
    // Half the sampling rate is the highest frequency the samples can represent; a higher one
    // would sound as a lower, false tone.
    if (s.start_frequency > sound_rate / 2 || s.end_frequency > sound_rate / 2)
      throw_line_error(line, "frequency above 24000 Hz");
    // The limit applies to the running sum, so the error names the line that crosses it; exactly
    // 60 seconds still passes.
    total += s.seconds;
    if (total > longest_sound) throw_line_error(line, "sound longer than a minute");
    segments.push_back(s);
  }
  return segments;
}

// The oscillator phase and the noise state live outside the segment loop, so a later tone or noise
// carries on where the last one stopped instead of starting over.
std::vector<std::int16_t> synthesize(const std::vector<sound_segment>& segments) {
  std::vector<std::int16_t> samples;
  std::uint32_t noise_state = 0x2545f491;  // fixed: the same sound each time
  double phase = 0;
  for (const sound_segment& s : segments) {
    const auto count = static_cast<std::size_t>(std::llround(s.seconds * sound_rate));
    // A few milliseconds of fade at both ends keep the joins from clicking.
    const std::size_t fade = std::min<std::size_t>(count / 2, sound_rate / 400);
    for (std::size_t i = 0; i < count; ++i) {
      // Position within the segment, reaching exactly 1 at the last sample so that sweeps and
      // volumes arrive at their end values. A single sample would divide by zero, hence the 0.
      const double t = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
      double value = 0;
      if (s.kind == sound_segment::tone) {
        const double frequency = s.start_frequency + (s.end_frequency - s.start_frequency) * t;
        // Summing the phase step by step keeps a sweep's pitch right. Taking the sine of frequency
        // times time would make a sweep from 200 to 400 Hz end near 600 Hz.
        phase += 2.0 * std::numbers::pi * frequency / sound_rate;
        value = std::sin(phase);
      } else if (s.kind == sound_segment::noise) {
        // A linear congruential step that relies on unsigned wraparound modulo 2^32.
        noise_state = noise_state * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23 give 0 to just under 2, shifted here to -1 to just
        // under 1.
        value = static_cast<double>(noise_state >> 8) / static_cast<double>(1u << 23) - 1.0;
      }
      double gain = s.volume + (s.end_volume - s.volume) * t;
      // The fade lasts 120 samples (2.5 ms), or half of a shorter segment. With 480 samples the
      // factor is 0 at i = 0, 0.5 at 60, 1 from 120 on, and 0 again at 479. A one-sample segment
      // has a fade of 0 and must skip the division.
      if (fade > 0) gain *= std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(count - 1 - i) / fade});
      // Value and gain stay within 1, so 32000 keeps the result inside int16. Silence leaves the
      // value at 0 and still writes its samples.
      samples.push_back(static_cast<std::int16_t>(std::lround(value * gain * 32000.0)));
    }
  }
  return samples;
}

std::string encode_opus(const std::string& wav) {
  // The process id keeps parallel processes apart; calls within one process share the directory
  // and must not overlap.
  const auto dir = std::filesystem::temp_directory_path() / ("corvane-opus-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto in = dir / "in.wav";
  const auto out = dir / "out.opus";
  // The temporary stream is closed at the end of this statement, so the WAV is flushed before
  // opusenc opens it.
  std::ofstream(in, std::ios::binary) << wav;
  const std::string in_text = in.string(), out_text = out.string();
  // The array borrows the characters of in_text and out_text, which must outlive the spawn call,
  // and ends with the null pointer that posix_spawnp requires.
  const char* argv[] = {"opusenc", "--quiet", "--serial", "1", in_text.c_str(), out_text.c_str(), nullptr};
  pid_t pid = 0;
  std::string result;
  if (posix_spawnp(&pid, "opusenc", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Only a normal exit with status 0 counts; death by a signal or another status leaves the
    // result empty.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) result = slurp(out);
  }
  // Runs after success and failure alike, and must come after the output has been read.
  std::filesystem::remove_all(dir);
  return result;
}

// The parts have fixed sizes: 20 bytes of title, 31 sample headers of 30 bytes, 134 bytes of song
// data, 1024 of pattern and 32 of sample, 2140 in all.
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
      // A loop length of one word is this format's usual mark for a sample without a loop.
      put_be16(mod, 1);
    }
  }
  mod.push_back(1);    // song length: one order
  mod.push_back(127);  // restart byte
  mod += std::string(128, '\0');  // order table: pattern 0
  mod += "M.K.";
  // Pattern 0: row 0 starts sample 1 at period 428 (C-2) on channel 1.
  std::string pattern(64 * 4 * 4, '\0');
  // Each cell has 4 bytes. Period 428 is 0x1ac, so its high bits go into byte 0 as 01 and the rest
  // into byte 1 as ac; the upper half of byte 2 holds the low bits of the sample number, here 1.
  pattern[0] = static_cast<char>(0x00 | ((428 >> 8) & 0x0f));
  pattern[1] = static_cast<char>(428 & 0xff);
  pattern[2] = static_cast<char>(0x10);
  mod += pattern;
  for (int i = 0; i < 32; ++i) mod.push_back(static_cast<char>(i < 16 ? 100 : -100));
  return mod;
}

namespace {

constexpr int rows_per_pattern = 64;
// Also the loop length: at the C-5 rate of 8363 Hz, 32 samples a cycle sound at about 261 Hz,
// middle C.
constexpr std::uint32_t cycle_length = 32;

// Signed 8-bit samples with a peak of 100, below the limit of 127. The triangle gives -100 at i =
// 0, 0 at 8, 100 at 16 and 0 at 24.
std::string one_cycle(tracker_tune::waveform wave) {
  std::string data;
  for (std::uint32_t i = 0; i < cycle_length; ++i) {
    const double t = static_cast<double>(i) / cycle_length;
    double v = 0;
    switch (wave) {
      case tracker_tune::square: v = i < cycle_length / 2 ? 1 : -1; break;
      case tracker_tune::triangle: v = t < 0.5 ? 4 * t - 1 : 3 - 4 * t; break;
      case tracker_tune::saw: v = 2 * t - 1; break;
      case tracker_tune::sine: v = std::sin(2 * std::numbers::pi * t); break;
    }
    data.push_back(static_cast<char>(std::lround(v * 100)));
  }
  return data;
}

// Cuts to one byte less than the field, so a terminating zero remains: a 30-character title keeps
// 25 characters in a field of 26.
std::string fixed_text(const std::string& text, std::size_t size) {
  std::string field = text.substr(0, size - 1);
  field.resize(size, '\0');
  return field;
}

// Rows of one pattern, packed: per note a channel marker, the mask "note
// and sample follow", the note and the sample; a zero ends each row.
std::string packed_pattern(const tracker_tune& tune, std::size_t first_row, std::size_t row_count) {
  std::string packed;
  for (std::size_t r = first_row; r < first_row + row_count; ++r) {
    const std::vector<int>& row = tune.rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      // A silent cell takes no bytes, so a row without notes is just its ending zero.
      if (row[c] == tracker_tune::no_note) continue;
      packed.push_back(static_cast<char>(0x80 | (c + 1)));
      packed.push_back(0x03);
      packed.push_back(static_cast<char>(row[c]));
      // Channels take the samples in turn, numbered from 1: with two samples, channels 0 to 3 get
      // 1, 2, 1, 2. An empty sample list would divide by zero, which check_tune rules out. Note 60
      // on the first channel packs as 81 03 3c 01.
      packed.push_back(static_cast<char>(c % tune.samples.size() + 1));
    }
    packed.push_back(0);
  }
  return packed;
}

// Must run before any layout work: speed, tempo, notes and pattern numbers are later cast to
// single bytes, where a value out of range would be cut without notice.
void check_tune(const tracker_tune& tune) {
  if (tune.samples.empty() || tune.samples.size() > 99) throw std::invalid_argument("a tune needs 1 to 99 samples");
  if (tune.speed < 1 || tune.speed > 255) throw std::invalid_argument("tune speed outside 1..255");
  if (tune.tempo < 32 || tune.tempo > 255) throw std::invalid_argument("tune tempo outside 32..255");
  if (tune.rows.empty()) throw std::invalid_argument("a tune needs at least one row");
  if (tune.rows.size() > 199 * rows_per_pattern) throw std::invalid_argument("tune too long");
  for (const std::vector<int>& row : tune.rows) {
    if (row.size() > 64) throw std::invalid_argument("more than 64 channels");
    for (const int note : row)
      if (note != tracker_tune::no_note && note != tracker_tune::note_off && (note < 0 || note > 119))
        throw std::invalid_argument("note outside 0..119");
  }
}

}  // namespace

std::string impulse_tracker_module(const tracker_tune& tune) {
  check_tune(tune);
  // Rounds up: 65 rows make two patterns, the second with one row.
  const auto patterns = static_cast<std::uint32_t>((tune.rows.size() + rows_per_pattern - 1) / rows_per_pattern);
  const auto samples = static_cast<std::uint32_t>(tune.samples.size());
  constexpr std::uint32_t header_size = 0xc0, sample_header_size = 0x50;
  const std::uint32_t orders = patterns + 1;  // and the end marker
  // The order list and two tables of 4-byte offsets sit between the header and the sample headers.
  // One sample and one pattern give 192 + 2 + 4 + 4 = 202.
  const std::uint32_t sample_headers_at = header_size + orders + 4 * samples + 4 * patterns;

  // Patterns are packed first because their sizes decide where later patterns and the sample data
  // begin.
  std::vector<std::string> packed;
  std::vector<std::uint32_t> pattern_rows;
  for (std::uint32_t p = 0; p < patterns; ++p) {
    const std::size_t first = static_cast<std::size_t>(p) * rows_per_pattern;
    const std::size_t count = std::min<std::size_t>(rows_per_pattern, tune.rows.size() - first);
    packed.push_back(packed_pattern(tune, first, count));
    pattern_rows.push_back(static_cast<std::uint32_t>(count));
  }
  std::vector<std::uint32_t> pattern_at;
  std::uint32_t at = sample_headers_at + samples * sample_header_size;
  for (const std::string& p : packed) {
    pattern_at.push_back(at);
    // The 8 bytes are the pattern's own header: size, row count and a reserved field.
    at += 8 + static_cast<std::uint32_t>(p.size());
  }
  const std::uint32_t sample_data_at = at;

  // From here the writes must match the offsets computed above. The fields up to the channel
  // volumes add up to header_size, so adding or widening one shifts everything after it.
  std::string it = "IMPM";
  it += fixed_text(tune.title, 26);
  put_le(it, 0x1004, 2);          // pattern row highlight
  put_le(it, orders, 2);
  put_le(it, 0, 2);               // instruments: none, samples play directly
  put_le(it, samples, 2);
  put_le(it, patterns, 2);
  put_le(it, 0x0214, 2);          // made with
  put_le(it, 0x0214, 2);          // compatible with
  put_le(it, 0x0009, 2);          // stereo, linear slides
  put_le(it, 0, 2);               // no message
  for (int byte : {128, 48, tune.speed, tune.tempo, 128, 0}) it.push_back(static_cast<char>(byte));
  put_le(it, 0, 2);               // message length
  put_le(it, 0, 4);               // message offset
  put_le(it, 0, 4);               // reserved
  // Starts at 1 so that a tune whose rows are all empty still has one channel switched on.
  std::size_t channels = 1;
  for (const std::vector<int>& row : tune.rows) channels = std::max(channels, row.size());
  for (std::size_t c = 0; c < 64; ++c)  // used channels centred, the others off
    it.push_back(static_cast<char>(c < channels ? 32 : 160));
  it += std::string(64, static_cast<char>(64));  // channel volumes
  for (std::uint32_t p = 0; p < patterns; ++p) it.push_back(static_cast<char>(p));
  it.push_back(static_cast<char>(255));  // end of song
  for (std::uint32_t s = 0; s < samples; ++s) put_le(it, sample_headers_at + s * sample_header_size, 4);
  for (const std::uint32_t p : pattern_at) put_le(it, p, 4);

  const std::map<tracker_tune::waveform, const char*> names{
      {tracker_tune::square, "square"}, {tracker_tune::triangle, "triangle"},
      {tracker_tune::saw, "saw"}, {tracker_tune::sine, "sine"}};
  // Each pass must append exactly sample_header_size (80) bytes, or the offsets written earlier
  // miss the headers that follow.
  for (std::uint32_t s = 0; s < samples; ++s) {
    it += "IMPS";
    it += std::string(12, '\0');   // file name
    it.push_back(0);
    it.push_back(64);               // global volume
    it.push_back(0x11);             // has data, looped, 8-bit
    it.push_back(64);               // volume
    it += fixed_text(names.at(tune.samples[s]), 26);
    it.push_back(0x01);             // signed samples
    it.push_back(32);               // panning
    put_le(it, cycle_length, 4);    // length
    put_le(it, 0, 4);               // loop start
    put_le(it, cycle_length, 4);    // loop end
    put_le(it, 8363, 4);            // C-5 rate
    put_le(it, 0, 4);               // sustain loop
    put_le(it, 0, 4);
    put_le(it, sample_data_at + s * cycle_length, 4);
    put_le(it, 0, 4);               // vibrato
  }
  for (std::uint32_t p = 0; p < patterns; ++p) {
    // Two bytes are enough: 64 rows of 64 channels at 4 bytes a note, plus the row ends, come to
    // 16448.
    put_le(it, static_cast<std::uint32_t>(packed[p].size()), 2);
    put_le(it, pattern_rows[p], 2);
    put_le(it, 0, 4);
    it += packed[p];
  }
  // Same order as the headers, which expect sample s at s * cycle_length past the start of the
  // data.
  for (const tracker_tune::waveform wave : tune.samples) it += one_cycle(wave);
  return it;
}

std::string impulse_tracker_module() {
  tracker_tune tune;
  tune.title = "square";
  tune.speed = 1;
  // One channel per row. At speed 1 and the default tempo of 125 a row lasts 2.5 / 125 s = 20 ms,
  // so 32 rows take 0.64 s.
  tune.rows.assign(32, {tracker_tune::no_note});
  tune.rows[0] = {60};
  return impulse_tracker_module(tune);
}

namespace {

int note_word(const description_line& line, const std::string& word) {
  if (word == "...") return tracker_tune::no_note;
  if (word == "===") return tracker_tune::note_off;
  // Two characters per semitone, so half the index is the semitone. "F#" is found at 12, and "F#3"
  // gives 6 + 36 = 42.
  static const std::string letters = "C-C#D-D#E-F-F#G-G#A-A#B-";
  const std::size_t at = word.size() == 3 ? letters.find(word.substr(0, 2)) : std::string::npos;
  // An odd index is a match across two names, such as "-C" at 1. The length test comes first, so
  // word[2] is read only when it exists. "B-9" gives the highest note, 119.
  if (at == std::string::npos || at % 2 != 0 || word[2] < '0' || word[2] > '9')
    throw_line_error(line, "not a note: " + word);
  return static_cast<int>(at / 2) + 12 * (word[2] - '0');
}

}  // namespace

// Settings may come in any order, but after "rows" each line with words is read as notes, even one
// that begins with a setting's name. Ranges and the need for at least one row are left to
// check_tune.
tracker_tune parse_tracker_tune(const std::string& text) {
  tracker_tune tune;
  bool in_rows = false;
  for (const description_line& line : description_lines(text)) {
    if (line.words.empty()) continue;
    const std::string& key = line.words[0];
    if (in_rows) {
      std::vector<int> row;
      for (const std::string& word : line.words) row.push_back(note_word(line, word));
      tune.rows.push_back(std::move(row));
    } else if (key == "rows") {
      expect_words(line, 1, 1);
      in_rows = true;
    } else if (key == "title") {
      expect_words(line, 2, 2);
      tune.title = line.words[1];
    } else if (key == "speed" || key == "tempo") {
      expect_words(line, 2, 2);
      (key == "speed" ? tune.speed : tune.tempo) = int_word(line, line.words[1]);
    } else if (key == "samples") {
      expect_words(line, 2, 65);
      static const std::map<std::string, tracker_tune::waveform> waves{
          {"square", tracker_tune::square}, {"triangle", tracker_tune::triangle},
          {"saw", tracker_tune::saw}, {"sine", tracker_tune::sine}};
      // Drops the default square wave; a second "samples" line likewise replaces the first.
      tune.samples.clear();
      for (std::size_t i = 1; i < line.words.size(); ++i) {
        const auto found = waves.find(line.words[i]);
        if (found == waves.end()) throw_line_error(line, "unknown waveform " + line.words[i]);
        tune.samples.push_back(found->second);
      }
    } else {
      throw_line_error(line, "unknown tune setting '" + key + "'");
    }
  }
  return tune;
}

}  // namespace corvane::content
