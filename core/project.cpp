/*
 * Keeps one search path for the process and resolves project file names against it. init_project
 * assigns the path, the register functions append alternatives to it, and the read, write and
 * existence calls join a name to whatever the path holds at that moment. Text reads are byte reads
 * passed through decode_text.
 */
#include "core/project.hpp"

#include "core/product.hpp"
#include "util/decode_text.hpp"
#include "util/fs/project_path.hpp"
#include "util/log_format.hpp"

namespace corvane {

namespace {

fs::path joined(const std::string& name) { return current_project_path() / name; }

}  // namespace

void init_project(const std::string& program_path) {
  // Only records that the project is set up.
  static std::string recorded_program_path;
  if (!recorded_program_path.empty()) return;
  recorded_program_path = program_path;
  // Assigns rather than appends, so folders and files registered before this call are lost;
  // register them afterwards.
  current_project_path() = fs::project_path(product_identifier);
}

fs::path& current_project_path() {
  static fs::path project_path;
  return project_path;
}

fs::path get_project_path() { return current_project_path(); }

bool project_file_exists(const std::string& name) { return joined(name).exists(); }

std::string read_project_file(const std::string& name) { return joined(name).read(); }

// `out` is assigned only after the read has returned, so a missing file leaves its old content in
// place.
void read_project_file(const std::string& name, std::string& out) { out = read_project_file(name); }

std::string read_project_text(const std::string& name) { return decode_text(read_project_file(name)); }

void read_project_text(const std::string& name, std::string& out) { out = read_project_text(name); }

void write_project_file(const std::string& name, const std::string& data) { joined(name).write(data); }

void register_directory(const std::string& folder) {
  log_format(log_info, "Registering directory: %s", folder);
  current_project_path() |= fs::path::from_native(folder);
}

bool register_resource_file(const std::string& file) {
  log_format(log_info, "Registering resource file: %s", file);
  const fs::path resource = fs::path::from_native(file);
  const bool exists = resource.exists();
  if (exists) current_project_path() |= resource;
  return exists;
}

}  // namespace corvane
