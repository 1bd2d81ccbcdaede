/*
 * Builds the path of a map's text source, reads the file whole and keeps only the places found in
 * it; a path that is no regular file gives nullopt, while a failed read throws.
 */
#include "tools/content/check/map_sources.hpp"

#include <filesystem>

#include "tools/content/output_file.hpp"

namespace corvane::content {

std::optional<map_source> read_map_source(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name + ".map";
  if (!std::filesystem::is_regular_file(path)) return std::nullopt;
  return map_source{path, map_text_places_of(read_input_file(path))};
}

}  // namespace corvane::content
