// Hands a document or web address to the desktop's opener (xdg-open), the
// program that opens it with the application the user chose for its kind.
#pragma once

#include <sys/types.h>

#include <string>

namespace corvane::platform {

// A started opener, or why none was started.
struct opener_start {
  // The child's process id, which the caller must reap; -1 when none runs.
  pid_t child = -1;
  // Empty when the opener runs.
  std::string failure;
};

// Starts the opener with `target` as its only argument, never through a
// shell, its standard streams on the null device. Nothing is started when
// the target is empty or begins with "-" (the opener would read it as an
// option) or the opener could not be started.
opener_start start_desktop_opener(const std::string& target);

// Waits for the child on a detached thread, so that the caller goes on at
// once and no zombie is left behind.
void reap_in_background(pid_t child);

// Names the program started in place of xdg-open from now on; an empty name
// goes back to xdg-open. Only tests call it, to record what the opener
// receives: the shipped program always runs xdg-open.
void replace_desktop_opener(const std::string& program);

}  // namespace corvane::platform
