// Where the configuration-variable file lives and how its bytes are read and
// written: "config" in the configuration folder, through the virtual file
// system.
#pragma once

#include <optional>
#include <string>

#include "util/fs/path.hpp"

namespace corvane {

// The configuration folder's path joined with "config".
fs::path config_file_path();

// The file's bytes, undecoded; nothing when it cannot be opened.
std::optional<std::string> read_config_file();

// Makes `text` the whole content of the file, creating it. The write is
// queued by the folder's directory archive, which logs a failure of the host.
void write_config_file(const std::string& text);

}  // namespace corvane
