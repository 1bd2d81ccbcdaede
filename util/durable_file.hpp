// Replacing a file so that a crash or a power loss at any moment leaves the
// old bytes or the new ones whole under its name, never an empty or a
// partial file: the settings and the savegames are written this way.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "util/native_path.hpp"

namespace corvane {

// A replacement that did not happen: what() is the system's reason, step
// the step that failed ("open", "write", "sync", "close" or "rename").
class replace_error : public std::runtime_error {
 public:
  replace_error(const char* step, const std::string& reason) : std::runtime_error(reason), step(step) {}
  const char* step;
};

// The bytes go to "<file>.new", which is flushed to the disk (fsync) and
// closed; then before_rename runs (the savegame keeps its backup there),
// the new file is renamed over the file, and the folder is synced so that
// the rename is on the disk too. A failing step up to the rename throws
// replace_error with the file as it was and no ".new" of ours left behind
// (a folder or a file of that name that could not be opened is not ours).
// A failing sync of the folder only logs: the new file is in place.
void replace_file_durably(const path_t& file, const std::string& bytes,
                          const std::function<void()>& before_rename = {});

namespace seams {
// Tests only: asked before each step ("open", "write", "sync", "close",
// "rename", "sync folder"); true fails that step with an I/O error.
extern std::function<bool(const char* step)> replace_step_fails;
}  // namespace seams

}  // namespace corvane
