// Clips read from one folder of the virtual file system on first use, kept
// by name for the cache's lifetime.
#pragma once

#include <string>
#include <unordered_map>

#include "audio/clip.hpp"
#include "names/qstring.hpp"
#include "util/fs/path.hpp"

namespace corvane::audio {

class clip_cache {
 public:
  // Files are named "<name>.<extension>"; the extension "it" loads as
  // "module", any other as itself. With `decode`, every clip is decoded
  // whole into a sample_clip when it loads.
  clip_cache(const fs::path& folder, const qstring& extension, bool decode);

  // The clip for `name`, loaded on the first request. A failed load (a
  // missing file, a type load_clip refuses, bad data) throws and is tried
  // again by the next request.
  clip_ptr get(const qstring& name);

 private:
  fs::path folder;
  // A null clip marks a name whose last load failed.
  std::unordered_map<qstring, clip_ptr> clips;
  qstring suffix;
  qstring load_type;
  bool decode;
};

}  // namespace corvane::audio
