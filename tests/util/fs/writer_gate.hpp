// A log sink that holds a directory archive's writer thread at its
// "Writing file" line until opened, so a test knows a write is still queued.
// While the writer is held it also holds the log: the test must not log.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

#include "util/log.hpp"

namespace corvane::testing {

class writer_gate : public logger {
 public:
  writer_gate() { set_registered(true); }
  ~writer_gate() override {
    open();
    set_registered(false);
  }

  void write(int, const std::string& line) override {
    if (line.find("Writing file (asynchronously)") == std::string::npos) return;
    std::unique_lock<std::mutex> lock(mutex);
    held = true;
    changed.notify_all();
    changed.wait(lock, [this] { return is_open; });
  }

  // Returns once a writer thread is held at the gate.
  void wait_until_held() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return held; });
  }

  void open() {
    std::lock_guard<std::mutex> lock(mutex);
    is_open = true;
    changed.notify_all();
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool is_open = false;
};

}  // namespace corvane::testing
