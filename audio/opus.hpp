// Ogg Opus clips: the file's bytes in memory, decoded on demand per source.
#pragma once

#include <string>

#include "audio/clip.hpp"

namespace corvane::audio {

clip_ptr make_opus_clip(const std::string& data);
// Opens the decoder at once, so a bad file fails here.
source* make_opus_source(const std::string& data);
// Logs opusfile's explanation of a result code at level 4; 0 logs nothing.
void log_opus_error(int code);

}  // namespace corvane::audio
