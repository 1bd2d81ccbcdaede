// Tracker-module music rendered by libopenmpt, repeating without end.
#pragma once

#include <string>

#include "audio/clip.hpp"

namespace corvane::audio {

// libopenmpt's exception passes through when the bytes are no module.
source* make_module_source(const std::string& data);

}  // namespace corvane::audio
