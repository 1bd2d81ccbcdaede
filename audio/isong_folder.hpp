// What a song folder contributes besides its script: one clip per Opus file,
// named by the file's stem. The folder loader of `isong` and the song cache
// are built from these.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/isong.hpp"

namespace corvane::audio {

// The clip name an entry gives: its name without a final ".opus" (which may
// leave the empty name); nothing for any other entry.
std::optional<std::string> isong_clip_stem(const std::string& entry);

// The clips of a folder listing, each made by `load` from its stem; a stem
// that occurs twice keeps the later clip. Exceptions of `load` pass on.
isong_clip_map isong_folder_clips(const std::vector<std::string>& listing,
                                  const std::function<clip_ptr(const qstring& stem)>& load);

}  // namespace corvane::audio
