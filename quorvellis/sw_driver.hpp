// The "software" display driver: draws through the software rasterizer into
// the SDL window surface, without graphics hardware.
#pragma once

namespace corvane::quorvellis {

class display_impl;
class display_settings;

// Throws quorvellis::exception when the window cannot be made.
display_impl* create_sw_display_impl(const display_settings& settings);

}  // namespace corvane::quorvellis
