/*
 * Keeps the registered output drivers in a linked list and passes playback to the one that is
 * open. Registrations push themselves onto the list as they are constructed, and opening looks a
 * driver up there by name. The clip overloads make a source and end in the overload that takes
 * one, which gives it to the driver or deletes it.
 */
#include "audio/device.hpp"

#include "audio/sdl_device.hpp"
#include "util/exception.hpp"
#include "util/log.hpp"
#include "util/registration_list.hpp"

namespace corvane::audio {

namespace {

// Null by constant initialization, before any registration's constructor runs.
device_impl_registration* list_head = nullptr;

}  // namespace

device_impl_registration::device_impl_registration(factory_fn factory_, const char* name_)
    : factory(factory_), name(name_), next(list_head) {
  list_head = this;
}

device_impl_registration** device_impl_registration::head() {
  // Keeps the built-in driver's registration linked into every program.
  link_sdl_device();
  return &list_head;
}

device_impl_registration* device_impl_registration::find(const std::string& wanted) {
  return find_registration(*head(), wanted);
}

std::vector<device_impl_registration*> device_impl_registration::all() { return list_registrations(*head()); }

void device_impl_registration::clear() { list_head = nullptr; }

void device::open() {
  impl.reset();
  try {
    device_impl_registration* registration = device_impl_registration::find("sdl");
    if (registration == nullptr) {
      log(log_error, "No audio driver named 'sdl' is registered.");
      return;
    }
    impl.reset(registration->factory());
    // The pause state outlives drivers, so a pause set while none was open reaches the new one.
    impl->pause(paused);
  } catch (const error& e) {
    e.log(log_error);
  }
}

void device::close() { impl.reset(); }

void device::pause(bool p) {
  if (paused == p) return;
  paused = p;
  if (impl) impl->pause(p);
}

stream_ptr device::play(source* src) {
  if (!impl) {
    delete src;
    return nullptr;
  }
  return impl->play(src);
}

stream_ptr device::play(const clip_ptr& clip) {
  if (!clip) return nullptr;
  return play(clip->make_source());
}

stream_ptr device::play(const clip_ptr& clip, const variable_map& variables) {
  // Holds the source while its variables are set, so an exception there does not leak it.
  std::unique_ptr<source> src(clip->make_source());
  src->set_variables(variables);
  return play(src.release());
}

}  // namespace corvane::audio
