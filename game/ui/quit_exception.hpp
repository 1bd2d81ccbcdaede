#pragma once

namespace corvane::vantrel {

// Thrown as a request to leave the game (window closed, Alt+F4, GUI+Q); it
// passes up through every running interaction.
class quit_exception {};

}  // namespace corvane::vantrel
