// How far the player has come in the story, as the settings remember it.
#pragma once

namespace corvane::vantrel {

// The highest chapter reached, counted from 1, from key "max_chapter" of
// section "general", read again on every call: a whole decimal integer
// (optional sign, digits only, within 32 bits) clamped to 0..8; anything
// else, a missing key included, gives 0.
int max_chapter();

}  // namespace corvane::vantrel
