// A song an object wants played while it exists, such as a boss's theme.
// Every such song is held in one of these, and the held songs are counted,
// so that the tick looks among the objects for a song only while one could
// be found: most rooms have none, and the look visits every object.
#pragma once

#include <atomic>
#include <utility>

#include <boost/shared_ptr.hpp>

namespace corvane::vantrel {

class Sound;

class object_music {
 public:
  object_music() = default;
  // Implicit, so that a song is given as it is loaded.
  object_music(boost::shared_ptr<Sound> song)  // NOLINT(google-explicit-constructor)
      : song_(std::move(song)) {
    count(+1);
  }
  object_music(const object_music& other) : object_music(other.song_) {}
  object_music(object_music&& other) noexcept : song_(std::move(other.song_)) {}
  object_music& operator=(object_music other) noexcept {
    std::swap(song_, other.song_);
    return *this;
  }
  ~object_music() { count(-1); }

  const boost::shared_ptr<Sound>& song() const { return song_; }
  void reset() { *this = object_music(); }

  // How many songs are held, and whether any is.
  static long held() { return held_.load(std::memory_order_relaxed); }
  static bool any() { return held() != 0; }

 private:
  void count(long change) const {
    if (song_) held_.fetch_add(change, std::memory_order_relaxed);
  }

  boost::shared_ptr<Sound> song_;
  // Atomic, which costs nothing at the rate songs are copied, so that the
  // count holds whichever thread reads a type.
  inline static std::atomic<long> held_{0};
};

}  // namespace corvane::vantrel
