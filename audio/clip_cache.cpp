/*
 * Maps a clip name to a file in one folder, loads it on a miss and hands out the same shared clip
 * afterwards.
 */
#include "audio/clip_cache.hpp"

#include "audio/loader.hpp"
#include "audio/sample_clip.hpp"

namespace corvane::audio {

namespace {

qstring type_for(const qstring& extension) { return extension.str() == "it" ? qstring("module") : extension; }

}  // namespace

clip_cache::clip_cache(const fs::path& folder, const qstring& extension, bool decode)
    : folder(folder), suffix(qstring(".") + extension), load_type(type_for(extension)), decode(decode) {}

clip_ptr clip_cache::get(const qstring& name) {
  clip_ptr& entry = clips[name];
  if (entry) return entry;
  clip_ptr loaded = load_clip((folder / (name + suffix).str()).read(), load_type.str());
  if (decode && !dynamic_cast<const sample_clip*>(loaded.get())) loaded = clip_ptr(new sample_clip(loaded));
  // The slot is filled only after loading and decoding have both succeeded, so an exception leaves
  // it null.
  entry = loaded;
  return entry;
}

}  // namespace corvane::audio
