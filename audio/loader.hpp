// Turns the bytes of a sound file into something playable, by a type word
// the caller gives ("opus", "module").
#pragma once

#include <string>

#include "audio/clip.hpp"

namespace corvane::audio {

// "opus" or "module"; the caller owns the source.
source* load(const std::string& data, const std::string& type);
// "opus" only.
clip_ptr load_clip(const std::string& data, const std::string& type);

}  // namespace corvane::audio
