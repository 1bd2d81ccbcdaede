// Hands a document or web address to the desktop's opener (xdg-open), the
// program that opens it with the application the user chose for its kind.
#pragma once

#include <sys/types.h>

#include <string>

namespace corvane::platform {

// Starts the opener with `target` as its only argument, never through a
// shell, its standard streams on the null device. Returns the child's
// process id, which the caller must reap, or -1 when the target is empty or
// begins with "-" (the opener would read it as an option) or the opener
// could not be started.
pid_t start_desktop_opener(const std::string& target);

// Waits for the child on a detached thread, so that the caller goes on at
// once and no zombie is left behind.
void reap_in_background(pid_t child);

// Names the program started in place of xdg-open from now on; an empty name
// goes back to xdg-open. Only tests call it, to record what the opener
// receives: the shipped program always runs xdg-open.
void replace_desktop_opener(const std::string& program);

}  // namespace corvane::platform
