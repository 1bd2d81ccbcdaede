// Walks of the process-wide lists that drivers join by name from static
// initialisers: each entry has a `name` (a C string) and a `next` pointer,
// and the newest registration stands first.
#pragma once

#include <string>
#include <vector>

namespace corvane {

// The first entry whose name is exactly `name` (same bytes, case counts),
// or null.
template <typename Registration>
Registration* find_registration(Registration* head, const std::string& name) {
  for (Registration* r = head; r != nullptr; r = r->next)
    if (name == r->name) return r;
  return nullptr;
}

// Every entry, in list order.
template <typename Registration>
std::vector<Registration*> list_registrations(Registration* head) {
  std::vector<Registration*> all;
  for (Registration* r = head; r != nullptr; r = r->next) all.push_back(r);
  return all;
}

}  // namespace corvane
