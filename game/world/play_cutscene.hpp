// Playing a cutscene file "cutscenes/" + name + ".txt" from the resource
// archive on the run loop.
#pragma once

#include <string>

namespace corvane::vantrel {

// Plays the cutscene to its end or until the player skips it. Auto-save is
// off and the world is emptied while it plays; afterwards the objects are
// released and the earlier level is current again (the caller enters a level
// next). After a normal end the speech bubbles are removed and auto-save is
// on again. A missing file or level propagates as its exception; a name that
// is no plain name (util/plain_name.hpp) throws std::runtime_error first. In preview
// the player can pause (jump) and restart (fire), and the end pauses instead
// of ending.
void play_cutscene(const std::string& name, bool preview);

}  // namespace corvane::vantrel
