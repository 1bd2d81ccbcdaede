// The "Display" options window: the display driver, the resolution (a
// window scale or full screen) and the frame counter. A new driver or
// resolution is applied at once and kept only when the player confirms it.
// Main thread only.
//
// vantrel::display is a namespace beside the class quorvellis::display: no
// using-directive may bring both into one scope.
#pragma once

namespace corvane::vantrel::display {

// Until cancelled; the columns show the pending and the running settings.
// Errors of the display raised by an apply pass out.
void config();

}  // namespace corvane::vantrel::display
