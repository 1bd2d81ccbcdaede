/*
 * Default handlers: keys are ignored, and each draw forwards to the other, so overriding neither
 * recurses without end.
 */
#include "game/ui/interaction.hpp"

namespace corvane::vantrel {

void Interaction::key_event(int, int) {}

void Interaction::draw() { draw(0); }

void Interaction::draw(int) { draw(); }

}  // namespace corvane::vantrel
