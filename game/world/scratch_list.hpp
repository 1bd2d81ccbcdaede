// A buffer for the answers of area queries that probes and contact tests
// make many times a tick: handed from use to use, so they reuse one
// allocation; a use started while another runs finds it taken and makes
// its own. A moved list takes the buffer with it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace corvane::vantrel {

template <typename T>
class scratch_list {
 public:
  scratch_list() { list.swap(spare()); }
  scratch_list(scratch_list&& other) noexcept : list(std::move(other.list)) {}
  ~scratch_list() {
    list.clear();
    if (list.capacity() > spare().capacity()) list.swap(spare());
  }
  scratch_list(const scratch_list&) = delete;
  scratch_list& operator=(const scratch_list&) = delete;

  auto begin() const { return list.begin(); }
  auto end() const { return list.end(); }
  std::size_t size() const { return list.size(); }

  std::vector<T> list;

 private:
  static std::vector<T>& spare() {
    static std::vector<T> v;
    return v;
  }
};

}  // namespace corvane::vantrel
