// The audio front end: owns the active output driver, chosen by name from
// the drivers that register themselves before main.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/clip.hpp"

namespace corvane::audio {

class device_impl_registration {
 public:
  using factory_fn = device_impl* (*)();

  // Links the registration at the head of the list: newer ones are found first.
  device_impl_registration(factory_fn factory, const char* name);

  static device_impl_registration* find(const std::string& name);
  static std::vector<device_impl_registration*> all();
  static device_impl_registration** head();
  static void clear();

  factory_fn factory;
  const char* name;
  device_impl_registration* next;
};

class device {
 public:
  device() = default;
  device(const device&) = delete;
  device& operator=(const device&) = delete;
  ~device() = default;

  // Replaces the driver with a new "sdl" one; a failure is logged and the
  // game goes on without sound.
  void open();
  void close();
  void pause(bool paused);

  // Null when no driver is open (the source is then destroyed).
  stream_ptr play(source* src);
  stream_ptr play(const clip_ptr& clip);
  stream_ptr play(const clip_ptr& clip, const variable_map& variables);

  // Null when no driver is open; callers test it before loading sounds.
  std::unique_ptr<device_impl> impl;

 private:
  // Applied to every driver this front end opens.
  bool paused = false;
};

}  // namespace corvane::audio
