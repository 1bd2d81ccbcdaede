#include "game/script/token_storage.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace corvane::vantrel {

namespace {

// Below this the allocator serves the vector from its heap, whose pages are
// already there.
constexpr std::size_t huge_page_room = std::size_t{4} << 20;

}  // namespace

void reserve_tokens(std::vector<token>& tokens, std::size_t count) {
  const std::size_t wanted = tokens.size() + count;
  if (wanted <= tokens.capacity()) return;
  tokens.reserve(std::max(wanted, 2 * tokens.capacity()));
  const std::size_t room = (tokens.capacity() - tokens.size()) * sizeof(token);
  if (room < huge_page_room) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(tokens.data() + tokens.size());
  const std::uintptr_t first_page = (begin + page - 1) / page * page;
  // Only advice: where the system has no huge pages the vector is as before.
  madvise(reinterpret_cast<void*>(first_page), begin + room - first_page, MADV_HUGEPAGE);
}

}  // namespace corvane::vantrel
