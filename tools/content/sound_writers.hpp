// Sound files written by our own code: 48 kHz 16-bit WAV files synthesised
// from plain tone descriptions, Ogg Opus made from them by opusenc, and small
// tracker modules ("M.K." and Impulse Tracker) written byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::content {

inline constexpr int sound_rate = 48000;

// A 16-bit WAV file at sound_rate of interleaved samples.
std::string wav_file(const std::vector<std::int16_t>& samples, int channels);

// A sine tone of `seconds` at `frequency` Hz, 48 kHz, as a 16-bit WAV file.
std::string wav_tone(double seconds, double frequency, int channels);

// One piece of a synthesised sound, played after the one before it.
struct sound_segment {
  enum kind_t { tone, noise, silence } kind = tone;
  double seconds = 0;
  // Hz, from start to end (a sweep when they differ); unused for noise.
  double start_frequency = 440;
  double end_frequency = 440;
  // 0..1 of full scale at the start, falling linearly to end_volume.
  double volume = 0.5;
  double end_volume = 0.5;
};

// The text form, one segment a line ("#" starts a comment):
//   tone FREQUENCY SECONDS [VOLUME [END_VOLUME]]
//   sweep FROM TO SECONDS [VOLUME [END_VOLUME]]
//   noise SECONDS [VOLUME [END_VOLUME]]
//   silence SECONDS
// Throws std::invalid_argument naming the line for anything else, for
// negative or non-finite numbers, volumes above 1 and sounds over a minute.
std::vector<sound_segment> parse_sound_description(const std::string& text);

// Mono samples at sound_rate; the noise comes from a fixed seed, so the
// same segments give the same samples.
std::vector<std::int16_t> synthesize(const std::vector<sound_segment>& segments);

// The bytes of the Ogg Opus file opusenc makes from `wav`, with a fixed
// stream serial so that the same input gives the same file; empty when
// opusenc cannot be run or fails.
std::string encode_opus(const std::string& wav);

// A one-pattern module playing one looped square-wave sample; its song ends
// after one pattern (64 rows, about 1.3 s at the default tempo).
std::string square_wave_module();

// A tune for an Impulse Tracker module: looped one-cycle samples played
// directly (no instruments), one row after another.
struct tracker_tune {
  enum waveform { square, triangle, saw, sine };
  std::string title;
  int speed = 6;    // ticks per row, 1..255
  int tempo = 125;  // 32..255
  // Channel c plays samples[c % size]; at least one.
  std::vector<waveform> samples{square};
  // Per row, per channel: a note 0..119 (60 is C-5, the sample's own
  // pitch), note_off, or no_note. At most 64 channels; rows are cut into
  // patterns of 64.
  static constexpr int no_note = -1;
  static constexpr int note_off = 255;
  std::vector<std::vector<int>> rows;
};

// The text form ("#" starts a comment):
//   title NAME, speed N, tempo N, samples WAVE... (square, triangle, saw,
//   sine), then "rows" and one line per row of space-separated notes such
//   as "C-5", "F#3", "..." (nothing) or "===" (note off).
// Throws std::invalid_argument naming the line on anything else.
tracker_tune parse_tracker_tune(const std::string& text);

// Throws std::invalid_argument for values outside the ranges above.
std::string impulse_tracker_module(const tracker_tune& tune);

// The tests' tune: one looped square-wave sample, one order and one pattern
// of 32 rows at speed 1 (about 0.6 s).
std::string impulse_tracker_module();

}  // namespace corvane::content
