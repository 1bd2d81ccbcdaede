// Scalable fonts read by FreeType from "fonts/" + file name, rendered as
// embossed grey glyphs with a soft one-pixel shadow.
#pragma once

#include <memory>
#include <string>

#include "game/ui/font.hpp"

namespace corvane::vantrel {

// A font over its own face of the file read from resource_archive, at the
// pixel size. A missing file passes file_not_found out; FreeType's failures
// are std::runtime_error "Unable to load freetype library", "Unable to load
// font" and "Unable to set font size" here, "Unable to load glyph" when a
// glyph is rendered. A character the face lacks draws the face's
// missing-glyph shape.
std::unique_ptr<font> load_freetype_font(const std::string& file, int size);

}  // namespace corvane::vantrel
