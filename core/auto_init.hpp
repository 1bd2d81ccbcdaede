// Process-wide services: objects defined at namespace scope that enter
// themselves during static initialisation and are started, lowest priority
// first, once the log is open, then stopped in reverse before it closes.
#pragma once

namespace corvane {

class auto_init {
 public:
  // Enters the service into the pending list, before every pending service
  // of the same or a greater priority. `name` (not owned, may be null) is
  // what the log shows; a null name logs nothing for this service.
  auto_init(const char* name, int priority);
  auto_init(const auto_init&) = delete;
  auto_init& operator=(const auto_init&) = delete;
  // Leaves the lists alone: services live until the statics die at exit,
  // after which nothing walks the lists.
  virtual ~auto_init() = default;

  virtual void initialize() {}
  virtual void shutdown() {}

  // Starts every pending service in priority order. When one fails, the
  // services started before it are shut down again and the exception goes
  // on to the caller; the failing one stays pending.
  static void initialize_all();
  // Stops the started services, the most recently started first. Never
  // throws: a failing shutdown is reported and the others still stop.
  static void shutdown_all() noexcept;

 private:
  // Each service is in exactly one of two singly linked lists through
  // `next`: the pending list (ascending priority) or the initialised list
  // (most recently started first).
  auto_init* next = nullptr;
  int priority;
  const char* name;
};

// Creates one T on start and destroys it on stop; `instance` is null
// whenever the service is not running.
template <typename T>
class auto_init_ptr : public auto_init {
 public:
  auto_init_ptr(const char* name, int priority) : auto_init(name, priority) {}

  void initialize() override { instance = new T; }
  void shutdown() override {
    delete instance;
    instance = nullptr;
  }

  T* instance = nullptr;
};

// Holds the services running for its lifetime.
class auto_init_scope {
 public:
  auto_init_scope() { auto_init::initialize_all(); }
  auto_init_scope(const auto_init_scope&) = delete;
  auto_init_scope& operator=(const auto_init_scope&) = delete;
  ~auto_init_scope() { auto_init::shutdown_all(); }
};

}  // namespace corvane
