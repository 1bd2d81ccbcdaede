// The "opengl2" display driver: every draw is a quad through one of four
// shader programs, bitmaps are textures, and the light plane is a texture
// of its own (the light map) that the light modes render into through a
// frame buffer object and the colour draws sample.
#pragma once

namespace corvane::quorvellis {

class display_impl;
class display_settings;

// Throws quorvellis::exception when OpenGL 2.0 with frame buffer objects
// cannot be set up; nothing is left behind then.
display_impl* create_opengl2_display_impl(const display_settings& settings);

}  // namespace corvane::quorvellis
