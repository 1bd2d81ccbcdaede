// The audio model: clips (immutable sound data), sources (pull decoders of
// 48 kHz interleaved stereo int16 made from a clip), streams (a source being
// played) and output drivers. Every count is in samples, two per frame.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>
#include <boost/unordered_map.hpp>

#include "names/qstring.hpp"

namespace corvane::audio {

inline constexpr int sample_rate = 48000;
inline constexpr int channels = 2;

using variable_map = boost::unordered_map<qstring, int, std::hash<qstring>>;

class source {
 public:
  source() = default;
  source(const source&) = delete;
  source& operator=(const source&) = delete;
  virtual ~source() = default;

  // Total samples; 0 when unknown (scripted music), -1 for endless music.
  virtual std::int64_t length() const { return length_; }
  // Stores the position without bounds; kinds with a decoder reposition it.
  virtual void seek(std::int64_t position) { position_ = position; }
  virtual std::int64_t tell() const { return position_; }
  // Writes at most count samples; 0 means nothing more to give.
  virtual std::int64_t read(std::int16_t* buffer, std::int64_t count) = 0;
  virtual bool at_end() const { return at_end_; }
  virtual void set_variable(qstring name, int value);
  virtual void set_variable(qstring name, qstring value);
  virtual void set_variables(const variable_map& variables);

  // Events raised while reading that nobody has taken yet.
  std::vector<qstring> events;

 protected:
  std::int64_t length_ = 0;
  std::int64_t position_ = 0;
  // Set once the last sample was delivered or a read failed; never cleared.
  bool at_end_ = false;
};

class clip : public boost::intrusive_ref_counter<clip, boost::thread_safe_counter> {
 public:
  virtual ~clip() = default;
  // A new source at the start of this clip, owned by the caller; it keeps
  // its own reference to the clip.
  virtual source* make_source() const = 0;
};

using clip_ptr = boost::intrusive_ptr<clip>;

class stream : public boost::intrusive_ref_counter<stream, boost::thread_safe_counter> {
 public:
  explicit stream(source* src_) : src(src_) {}
  stream(const stream&) = delete;
  stream& operator=(const stream&) = delete;
  virtual ~stream() { delete src; }

  // Marks the stream finished and detaches it from its driver.
  virtual void stop() = 0;
  // Exclusive access to the fields and the source against the mixer.
  virtual void lock() = 0;
  virtual void unlock() = 0;

  bool is_paused();
  bool is_finished();
  bool is_playing();
  void play();
  void pause();
  void finish();
  void set_volume(int volume);
  void set_volume(int left, int right);
  void set_loop(bool loop);
  std::int64_t position();
  std::vector<qstring> take_events();
  void set_variable(const qstring& name, int value);
  void set_variable(const qstring& name, const qstring& value);
  void set_variables(const variable_map& variables);

 protected:
  friend class mixer;

  source* src;
  bool paused = true;
  // Final: a finished stream is never read again.
  bool finished = false;
  bool loop = false;
  // Gains in 1/256; 256 plays unchanged.
  std::int32_t volume_left = 256;
  std::int32_t volume_right = 256;
};

using stream_ptr = boost::intrusive_ptr<stream>;

// An output driver: turns sources into streams and mixes them.
class device_impl {
 public:
  device_impl() = default;
  device_impl(const device_impl&) = delete;
  device_impl& operator=(const device_impl&) = delete;
  virtual ~device_impl() = default;
  // Takes the source; the new stream is paused, volumes 256, already listed.
  virtual stream_ptr play(source* src) = 0;
  virtual void pause(bool paused) { (void)paused; }
};

}  // namespace corvane::audio
