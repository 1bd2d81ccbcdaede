/*
 * Gives other threads access to a playing stream. Each stream method here does its work between
 * lock and unlock, which the output driver supplies, so the mixer never sees a half-made change
 * such as a new left volume with the old right one.
 */
#include "audio/clip.hpp"

#include <utility>


namespace corvane::audio {

void source::set_variable(qstring, int) {}
void source::set_variable(qstring, qstring) {}

void source::set_variables(const variable_map& variables) {
  for (const auto& [name, value] : variables) set_variable(name, value);
}

namespace {

// Runs `access` between the stream's lock and unlock; unlock runs on every
// way out.
template <typename Access>
auto locked(stream& s, Access access) {
  struct guard {
    stream& s;
    ~guard() { s.unlock(); }
  };
  s.lock();
  // Built only after lock has returned, so a lock that throws is not unlocked. The result is
  // computed before the guard goes.
  guard g{s};
  return access();
}

}  // namespace

bool stream::is_paused() {
  return locked(*this, [&] { return paused; });
}
bool stream::is_finished() {
  return locked(*this, [&] { return finished; });
}
bool stream::is_playing() {
  return locked(*this, [&] { return !paused && !finished; });
}
void stream::play() {
  locked(*this, [&] { paused = false; });
}
void stream::pause() {
  locked(*this, [&] { paused = true; });
}
// Only sets flags; the mixer drops the stream on its next pass.
void stream::finish() {
  locked(*this, [&] { paused = finished = true; });
}
void stream::set_volume(int volume) {
  locked(*this, [&] { volume_left = volume_right = volume; });
}
void stream::set_volume(int left, int right) {
  locked(*this, [&] {
    volume_left = left;
    volume_right = right;
  });
}
void stream::set_loop(bool loop_) {
  locked(*this, [&] { loop = loop_; });
}
std::int64_t stream::position() {
  return locked(*this, [&] { return src->tell(); });
}
// Leaves an empty list behind, so each event is handed out once.
std::vector<qstring> stream::take_events() {
  return locked(*this, [&] { return std::exchange(src->events, {}); });
}
void stream::set_variable(const qstring& name, int value) {
  locked(*this, [&] { src->set_variable(name, value); });
}
void stream::set_variable(const qstring& name, const qstring& value) {
  locked(*this, [&] { src->set_variable(name, value); });
}
void stream::set_variables(const variable_map& variables) {
  locked(*this, [&] { src->set_variables(variables); });
}

}  // namespace corvane::audio
