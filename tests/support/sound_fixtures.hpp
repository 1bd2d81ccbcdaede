// Sound files made by the tests themselves: WAV tones encoded to Ogg Opus
// with opusenc, and small tracker modules ("M.K." and Impulse Tracker)
// written byte by byte.
#pragma once

#include <string>

namespace corvane::audio::testing {

// A sine tone of `seconds` at `frequency` Hz, 48 kHz, as a 16-bit WAV file.
std::string wav_tone(double seconds, double frequency, int channels);

// The bytes of the Ogg Opus file opusenc makes from `wav`; empty when
// opusenc cannot be run.
std::string encode_opus(const std::string& wav);

// A one-pattern module playing one looped square-wave sample; its song ends
// after one pattern (64 rows, about 1.3 s at the default tempo).
std::string square_wave_module();

// The same tune as an Impulse Tracker module: one looped sample, one order
// and one pattern of 32 rows at speed 1 (about 0.6 s).
std::string impulse_tracker_module();

}  // namespace corvane::audio::testing
