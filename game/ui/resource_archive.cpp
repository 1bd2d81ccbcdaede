#include "game/ui/resource_archive.hpp"

namespace corvane::vantrel {

fs::compound_archive resource_archive;

}  // namespace corvane::vantrel
