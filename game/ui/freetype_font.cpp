/*
 * Adapts one FreeType face at a fixed pixel size to the font interface. The constructor reads the
 * line metrics once, and each rendered glyph takes its coverage and advance from the same face.
 * The loader hands the archive's bytes to the font's constructor.
 */
#include "game/ui/freetype_font.hpp"

#include "game/ui/embossed_glyph.hpp"
#include "game/ui/resource_archive.hpp"
#include "util/freetype_face.hpp"

namespace corvane::vantrel {

namespace {

class freetype_font : public font {
 public:
  // Members are initialised in declaration order, so the face must stay declared ahead of the
  // metrics read from it.
  freetype_font(const std::string& file_bytes, int size)
      : face(file_bytes),
        size(size),
        ascent_(face.ascent(size)),
        descent_(face.descent(size)),
        line_height_(face.line_height(size)) {}

  int ascent() const override { return ascent_; }
  int descent() const override { return descent_; }
  int line_height() const override { return line_height_; }

 protected:
  void render_glyph(char code, glyph& out) override {
    // The face's character map is asked for U+0000 to U+00FF.
    const unsigned int character = static_cast<unsigned char>(code);
    const byte_array coverage = face.render_glyph(size, character);
    out.advance = face.advance(size, character);
    out.x_offset = coverage.x0();
    out.y_offset = coverage.y0();
    // Empty coverage has nothing to emboss: the glyph keeps its advance and gets an empty image.
    out.image = coverage.empty() ? quorvellis::bitmap() : embossed_glyph_image(coverage);
  }

 private:
  // Sets its pixel size only when it changes; one face per font.
  freetype_face face;
  int size;
  int ascent_, descent_, line_height_;
};

}  // namespace

std::unique_ptr<font> load_freetype_font(const std::string& file, int size) {
  return std::make_unique<freetype_font>(resource_archive.read("fonts/" + file), size);
}

}  // namespace corvane::vantrel
