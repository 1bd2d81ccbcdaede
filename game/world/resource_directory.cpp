/*
 * Keeps one folder string for the whole process, shared by reference.
 */
#include "game/world/resource_directory.hpp"

#include <SDL.h>

namespace corvane::vantrel {

std::string& resource_directory() {
  static std::string folder;
  return folder;
}

void find_resource_directory() {
  char* base = SDL_GetBasePath();
  if (!base) return;
  std::string& folder = resource_directory();
  folder = base;
  // SDL allocated the path, so it is freed once copied.
  SDL_free(base);
  if (!folder.empty() && folder.back() != '/') folder += '/';
}

}  // namespace corvane::vantrel
