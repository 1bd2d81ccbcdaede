#include "audio/isong_folder.hpp"

#include <string_view>

namespace corvane::audio {

namespace {

constexpr std::string_view opus_suffix = ".opus";

}  // namespace

std::optional<std::string> isong_clip_stem(const std::string& entry) {
  if (!entry.ends_with(opus_suffix)) return std::nullopt;
  return entry.substr(0, entry.size() - opus_suffix.size());
}

isong_clip_map isong_folder_clips(const std::vector<std::string>& listing,
                                  const std::function<clip_ptr(const qstring& stem)>& load) {
  isong_clip_map clips;
  for (const std::string& entry : listing) {
    const std::optional<std::string> stem = isong_clip_stem(entry);
    if (!stem) continue;
    const qstring name = qstring::intern(*stem);
    clips[name] = load(name);
  }
  return clips;
}

}  // namespace corvane::audio
