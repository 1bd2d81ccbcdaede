// The SDL output driver, registered as "sdl".
#pragma once

namespace corvane::audio {

class device_impl;

device_impl* create_sdl_device_impl();

// Referenced by the registry so the driver's registration is always linked.
void link_sdl_device();

}  // namespace corvane::audio
