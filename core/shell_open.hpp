// Opening a document or web address with the program the user chose for it.
#pragma once

#include <string>

namespace corvane {

// Starts the desktop's opener on `target` and returns at once. Failure is
// silent: an empty or unopenable target changes nothing for the caller.
void shell_open(const std::string& target);

}  // namespace corvane
