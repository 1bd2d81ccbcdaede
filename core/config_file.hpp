// Where the configuration-variable file "config" lives and how its bytes are
// read and written. For now its folder is a host folder: the working folder
// unless set_config_file_folder chose another.
#pragma once

#include <optional>
#include <string>

#include "util/native_path.hpp"

namespace corvane {

void set_config_file_folder(const path_t& folder);

// The folder joined with "config".
path_t config_file_path();

// The file's bytes, undecoded; nothing when it cannot be opened.
std::optional<std::string> read_config_file();

// Makes `text` the whole content of the file, creating it. Throws error,
// naming the file, when it cannot be written.
void write_config_file(const std::string& text);

}  // namespace corvane
