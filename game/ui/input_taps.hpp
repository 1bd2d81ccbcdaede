// Readings of the input state that count a key pressed and let go within
// one tick, which leaves its action pressed but not held.
#pragma once

namespace corvane::vantrel {

// Whether the action is held, or was pressed this tick.
bool held_or_tapped(int action);

// Whether a cursor steps towards `direction` (action_left, action_right,
// action_up or action_down) this tick: the direction held on its axis, on
// its press and with the auto-repeat, or tapped within the tick.
bool cursor_moves(int direction);

}  // namespace corvane::vantrel
