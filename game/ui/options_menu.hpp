// The options pulldown: "Input", "Display" and "Sound", each opening its
// window and coming back to the menu, until the player cancels.
#pragma once

namespace corvane::vantrel {

void options_menu();

}  // namespace corvane::vantrel
