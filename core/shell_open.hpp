// Opening a document or web address with the program the user chose for it.
#pragma once

#include <string>

namespace corvane {

// Starts the desktop's opener on `target` and returns at once. When no
// opener could be started the address and the reason are logged as an
// error; nothing else changes for the caller.
void shell_open(const std::string& target);

}  // namespace corvane
