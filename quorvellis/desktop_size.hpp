// The desktop resolution, asked of SDL once per process.
#pragma once

#include "quorvellis/geometry.hpp"

namespace corvane::quorvellis {

// Queries display 0 on the first call only, also when that fails: a failure
// is logged and gives 640 x 480 from then on. Main thread only.
vector2<int> get_desktop_size();

// The cache behind get_desktop_size; one per process is the one that counts.
class desktop_size_cache {
 public:
  vector2<int> get();

 private:
  // A negative width: not asked yet.
  vector2<int> cached{-1, -1};
};

}  // namespace corvane::quorvellis
