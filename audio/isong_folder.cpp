/*
 * Builds a song from a folder by loading its clips first and then parsing its script over them,
 * and keeps finished songs by name. The listing is filtered by suffix, and each remaining stem
 * goes through a clip cache that lives only while the clips load.
 */
#include "audio/isong_folder.hpp"

#include <string_view>

#include "audio/clip_cache.hpp"
#include "core/lexer.hpp"
#include "names/predefined_ids.hpp"

namespace corvane::audio {

namespace {

constexpr std::string_view opus_suffix = ".opus";

}  // namespace

std::optional<std::string> isong_clip_stem(const std::string& entry) {
  // The match is case-sensitive: "theme.opus" gives "theme", while "theme.OPUS" is passed over.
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

isong::isong(const fs::path& folder) : name(folder.to_string()) {
  {
    // Only for the load: the song's own map keeps the clips alive.
    clip_cache cache(folder, qstring(names::id_opus), false);
    // The cache appends its suffix to the stem again, which rebuilds the listed file name in the
    // same folder.
    clips = isong_folder_clips(folder.list(), [&cache](const qstring& stem) { return cache.get(stem); });
  }
  lexer_options options;
  options.hash_comments = true;
  parse(tokenize_file(folder / "isong.txt", &options));
}

isong_ptr make_isong(const fs::path& folder) { return isong_ptr(new isong(folder)); }

isong_ptr isong_cache::get(const qstring& name) {
  isong_ptr& entry = songs[name];
  if (!entry) entry = make_isong(base / name.str());
  return entry;
}

}  // namespace corvane::audio
