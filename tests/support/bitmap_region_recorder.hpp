// Keeps the arguments of every draw_bitmap_region call while it lives, so
// tests can check what a tile, map or sprite draw asked for without looking
// at pixels.
#pragma once

#include <vector>

#include "game/ui/bitmap_drawing.hpp"

namespace corvane::vantrel::testing {

class bitmap_region_recorder {
 public:
  bitmap_region_recorder() {
    seams::bitmap_region_hook = [this](const bitmap_region_call& call) { calls.push_back(call); };
  }
  bitmap_region_recorder(const bitmap_region_recorder&) = delete;
  bitmap_region_recorder& operator=(const bitmap_region_recorder&) = delete;
  ~bitmap_region_recorder() { seams::bitmap_region_hook = nullptr; }

  std::vector<bitmap_region_call> calls;
};

}  // namespace corvane::vantrel::testing
