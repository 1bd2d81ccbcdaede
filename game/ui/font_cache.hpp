// The process-wide fonts by name and size, loaded on first request and kept
// until the SDL guard ends.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "game/ui/font.hpp"

namespace corvane::vantrel {

// A name without a '.' is a bitmap font ("fonts/" + name + ".fnt", sizes 8
// and 16); a name with one a font file read by FreeType ("fonts/" + name).
// The loader's errors (file_not_found for a missing file) pass out and
// nothing is cached, so the next request tries again. Each font cached
// registers clear_font_cache with the live SDL guard.
boost::shared_ptr<font> get_font(const std::string& name, int size);

// Releases the cache's references; fonts held elsewhere live on.
void clear_font_cache();

}  // namespace corvane::vantrel
