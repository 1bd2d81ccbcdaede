// Where a host keeps a global variable, as the host last told the node that
// names it. Only the host that filled it in reads it: it checks the stamp
// against its own before trusting the slot, so a note left by another host,
// or made before the host's variables were replaced, is looked up anew.
#pragma once

#include <cstdint>

namespace corvane::vantrel {

struct global_place {
  std::uint64_t stamp = 0;  // 0: no note
  void* slot = nullptr;
};

}  // namespace corvane::vantrel
