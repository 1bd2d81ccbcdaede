/*
 * Passes whole files between disk and byte strings, in binary mode so that no byte is translated.
 * Writing depends on its order: folders, temporary file, close, check of the stream, and the
 * rename last.
 */
#include "tools/content/output_file.hpp"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace corvane::content {

std::string read_input_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

void write_output_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path temporary = path;
  // The process id keeps two runs with the same output from sharing a temporary file. Staying in
  // the same folder lets the rename replace the output in one step.
  temporary += ".tmp" + std::to_string(getpid());
  std::error_code ignored;
  try {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Closing flushes the buffer, so a full disk shows in the test below; left to the
      // destructor, that failure would go unnoticed and the rename would go ahead.
      out.close();
      if (!out) throw std::runtime_error("cannot write " + path.string());
    }
    std::filesystem::rename(temporary, path);
  } catch (const std::filesystem::filesystem_error&) {
    // The error_code overload does not throw when the removal fails, so the write error is the one
    // reported.
    std::filesystem::remove(temporary, ignored);
    throw std::runtime_error("cannot write " + path.string());
  } catch (...) {
    std::filesystem::remove(temporary, ignored);
    throw;
  }
}

}  // namespace corvane::content
