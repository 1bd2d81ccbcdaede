// The game's input for the length of a run: bindings and joystick from the
// settings at the start, the joystick closed again at the end.
#pragma once

namespace corvane::vantrel {

class input_session {
 public:
  // Input::initialize; when it throws there is nothing to shut down.
  input_session();
  input_session(const input_session&) = delete;
  input_session& operator=(const input_session&) = delete;
  // Input::shutdown between "Shutting down input..." and "Input
  // successfully shut down." (level 2), also while an exception unwinds.
  ~input_session();
};

}  // namespace corvane::vantrel
