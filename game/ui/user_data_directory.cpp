/*
 * Keeps one path for the whole program, set through the returned reference.
 */
#include "game/ui/user_data_directory.hpp"

namespace corvane::vantrel {

path_t& user_data_directory() {
  static path_t folder;
  return folder;
}

}  // namespace corvane::vantrel
