// Named virtual joysticks, attached through SDL so that its own device list
// holds them; detached again, last first, when the object dies.
#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::vantrel::testing {

class virtual_pads {
 public:
  virtual_pads() = default;
  virtual_pads(const virtual_pads&) = delete;
  virtual_pads& operator=(const virtual_pads&) = delete;
  ~virtual_pads() { detach_all(); }

  // Two axes and five buttons each, in the order given.
  void attach(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      SDL_VirtualJoystickDesc desc{};
      desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
      desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      desc.naxes = 2;
      desc.nbuttons = 5;
      desc.name = name.c_str();
      const int index = SDL_JoystickAttachVirtualEx(&desc);
      ASSERT_GE(index, 0) << SDL_GetError();
      attached.push_back(index);
    }
  }
  // Close any joystick opened on them first.
  void detach_all() {
    for (auto i = attached.rbegin(); i != attached.rend(); ++i) SDL_JoystickDetachVirtual(*i);
    attached.clear();
  }

 private:
  std::vector<int> attached;
};

}  // namespace corvane::vantrel::testing
