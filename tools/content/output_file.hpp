// Whole files in and out for the content tools. An output is written to a
// temporary file beside it and renamed over it, so a failed or interrupted
// run never leaves a half-written file under the real name.
#pragma once

#include <filesystem>
#include <string>

namespace corvane::content {

// Throws std::runtime_error naming the file when it cannot be read.
std::string read_input_file(const std::filesystem::path& path);

// Makes missing parent folders. Throws std::runtime_error naming the file
// on failure, leaving neither the temporary file nor a changed output.
void write_output_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace corvane::content
