// The objects that may hold handles on other objects: the script's lists and
// the game's entities. Counting alone never frees holders that hold each
// other in a cycle (a list appended to itself, a monster whose aux0 holds a
// list holding it), so every live holder is registered, and a game that ends
// frees the cycles nothing else reaches (free_unreachable_holders). Freeing
// a holder never recurses into what it held (free_holder, object.hpp).
#pragma once

#include <cstddef>
#include <vector>

#include "game/script/object.hpp"

namespace corvane::vantrel {

class value_holder : public object {
 public:
  value_holder() noexcept;
  ~value_holder() override;

  // Lets go of every handle the holder holds, so that holders in a cycle
  // are freed; the caller holds a handle on it.
  virtual void drop_references() {}
  // Adds the object of every handle the holder holds, once per handle.
  virtual void append_held(std::vector<object*>& /*out*/) const {}

 private:
  friend void free_holder(object* target) noexcept;
  friend std::size_t free_unreachable_holders();

  void unlink() noexcept;
  bool waiting() const noexcept { return previous_ == this; }

  // The live holders, newest first. A holder whose deletion waits is taken
  // out and chained through next_ instead, with previous_ pointing at
  // itself. Two pointers only: every entity carries them.
  value_holder* previous_ = nullptr;
  value_holder* next_ = nullptr;
};

// Frees the holders that nothing outside the holders reaches: each has
// only handles that other such holders hold (append_held tells which), so
// they can only be cycles and what cycles alone hold. Their references are
// dropped and they go. A holder with a handle from anywhere else (a
// variable, the world's lists, a running script), one at count 0 (on the
// stack) and all they reach stay as they are. Linear in the live holders
// and their handles. The number of holders freed.
std::size_t free_unreachable_holders();

// Holders alive now, waiting ones included.
std::size_t live_value_holders();

}  // namespace corvane::vantrel
