// The player's display choices (driver, full screen or window, window
// scale), kept in section "display" of the settings, and their application:
// the display opened for them and the 640 x 480 game screen fitted into it.
// Main thread only.
#pragma once

#include "quorvellis/display_settings.hpp"

namespace corvane::vantrel {

// Each starts as a 640 x 480 "opengl2" windowed record.
// The choices being edited and applied by the display menu and the toggle.
extern quorvellis::display_settings pending_display_settings;
// The last choices accepted (or loaded); a declined change reverts to them.
extern quorvellis::display_settings accepted_display_settings;
// What the display ran with after the menu's last apply, as it read it back.
extern quorvellis::display_settings active_display_settings;

// Reads "driver", "scale" and "target" into `s`; other fields stay. An empty
// "driver" falls back to the older "open_gl" ("on": "opengl2", anything else
// non-empty: "sdl"); "scale" is clamped to 1..4 and sets the size to 640 x
// 480 times it, unless it is not a decimal integer; only "target" exactly
// "window" means windowed.
void load_display_settings(quorvellis::display_settings& s);

// Writes "driver", "target" ("full screen" or "window") and "scale" (the
// width / 640), each saving the settings file.
void save_display_settings(const quorvellis::display_settings& s);

// Opens or changes the current display for `s` (full screen at the desktop
// size) and rebinds window_context and screen_context to it. Errors of the
// display pass out; without a display, std::logic_error. The contexts are
// valid while that display lives.
void apply_display_settings(quorvellis::display_settings s);

// The window was resized (by the player or the desktop): the display takes
// the window's new size and the game screen is fitted into it again, whole
// and centred at the largest whole scale, as in full screen. Nothing
// without an open display.
void follow_window_resize();

// Alt+Return: the pending record reloaded from the settings, full screen
// flipped, applied, saved and accepted, without confirmation.
void toggle_full_screen();

}  // namespace corvane::vantrel
