// Reading a host file that must be a regular file: the settings and the
// savegames. A FIFO, a device or a folder named where such a file belongs
// is refused like a file that cannot be opened, never waited on: the file
// is opened without blocking and its kind taken from the opened descriptor,
// so nothing can change between the test and the read.
#pragma once

#include <string>

#include "util/native_path.hpp"

namespace corvane {

enum class regular_read { done, cannot_open, failed };

// Replaces `out` with the file's bytes when `done`; otherwise `out` is left
// as it was.
regular_read read_regular_file(const path_t& file, std::string& out);

// Opens the file for writing, emptying it, and closes it at once: a
// missing file is created empty. A FIFO without a reader is not waited on.
void create_or_empty_file(const path_t& file);

}  // namespace corvane
