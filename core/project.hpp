// The process-wide project search path and the user-file operations that
// read, test and write names along it. Names are "/"-separated names of the
// virtual file system, relative to the project path.
#pragma once

#include <string>

#include "util/fs/path.hpp"

namespace corvane {

// The first call with a non-empty program path replaces the project path
// with the search path of the product; later calls change nothing. An empty
// program path replaces it without counting as done.
void init_project(const std::string& program_path);

// No alternative until init_project runs.
fs::path& current_project_path();
fs::path get_project_path();

bool project_file_exists(const std::string& name);
// The bytes of the first main alternative that has the name; file_not_found
// naming the joined path's text otherwise.
std::string read_project_file(const std::string& name);
void read_project_file(const std::string& name, std::string& out);
// As read_project_file, through decode_text.
std::string read_project_text(const std::string& name);
void read_project_text(const std::string& name, std::string& out);
// Writes the first main alternative (see fs::path::write).
void write_project_file(const std::string& name, const std::string& data);

// Appends a host folder (a UTF-8 native name) to the project path, whether it
// exists or not.
void register_directory(const std::string& folder);
// Appends a host file when it exists; returns whether it does.
bool register_resource_file(const std::string& file);

}  // namespace corvane
