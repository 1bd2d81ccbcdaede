// The game state in the game-state stream, the in-memory snapshot the game
// restarts from after death, and the auto-save that writes both into the
// current save's file.
#pragma once

#include <string>

namespace corvane::vantrel {
class serializer;
class deserializer;
}  // namespace corvane::vantrel

namespace corvane::vantrel::game {

// Always writes the newest version's items.
void save_state(serializer& out);
// Reads the items of the stream's version and rebuilds what is derived
// from them. A failure leaves the items read before it applied.
void load_state(deserializer& in);

// Replaces the snapshot with the current state, then auto-saves.
void take_snapshot();
// An empty snapshot fails the header check.
void restore_snapshot();

// The state, then the snapshot as a string: the stream auto_save writes.
std::string savegame_stream();

// Writes the state and the snapshot to the file of the current save name;
// outside a running game, or while auto-saving is off, only logs. A failed
// write throws save_failed.
void auto_save();

}  // namespace corvane::vantrel::game
