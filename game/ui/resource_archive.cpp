/*
 * Holds the shared archive and turns a missing file into a logged false, while any other exception
 * from the read reaches the caller.
 */
#include "game/ui/resource_archive.hpp"

#include "util/exception.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

fs::compound_archive resource_archive;

bool read_resource(const std::string& file_name, std::string& bytes) {
  try {
    resource_archive.read(file_name, bytes);
  } catch (const file_not_found&) {
    log_format(log_error, "Unable to find file '%s'.", file_name);
    return false;
  }
  return true;
}

}  // namespace corvane::vantrel
