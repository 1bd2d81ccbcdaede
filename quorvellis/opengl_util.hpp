// Setting up an OpenGL window and context, and turning OpenGL errors into
// log lines and exceptions.
#pragma once

#include <utility>

struct SDL_Window;

namespace corvane::quorvellis {

class display_settings;

// Makes the window with an OpenGL context (current on this thread, depth
// test and culling off, the viewport over the window) and loads the entry
// points. Both belong to the caller. Throws quorvellis::exception, after
// releasing what it made, when any step fails.
std::pair<SDL_Window*, void*> init_opengl(display_settings& settings);

// Logs every pending OpenGL error at level 4 as "<context>: <message>";
// true when there was one. A null context reads "OpenGL error".
bool log_opengl_errors(const char* context);

// log_opengl_errors, then one quorvellis::exception if any error was pending.
void log_opengl_errors_and_throw(const char* context);

}  // namespace corvane::quorvellis
