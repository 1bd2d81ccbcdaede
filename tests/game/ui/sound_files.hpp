// The sound files of the sound tests, made once per process in a folder
// mounted into resource_archive: "sounds/x.opus" and "sounds/step.opus"
// (a short tone), "music/y.it" and "music/z.it" (a small module).
#pragma once

#include <string>

#include "game/ui/resource_archive.hpp"
#include "tools/content/sound_writers.hpp"
#include "support/temp_folder.hpp"

namespace corvane::vantrel::testing {

// The tone's bytes; empty when opusenc cannot be run.
inline const std::string& opus_tone() {
  static const std::string tone = content::encode_opus(content::wav_tone(0.05, 440, 2));
  return tone;
}

// Files put here later are found by the next read.
inline const corvane::testing::temp_folder& sound_files() {
  static const corvane::testing::temp_folder folder;
  static const bool mounted = [] {
    folder.put("sounds/x.opus", opus_tone());
    folder.put("sounds/step.opus", opus_tone());
    folder.put("music/y.it", content::impulse_tracker_module());
    folder.put("music/z.it", content::impulse_tracker_module());
    resource_archive.add_directory(folder.path().string());
    return true;
  }();
  (void)mounted;
  return folder;
}

}  // namespace corvane::vantrel::testing
