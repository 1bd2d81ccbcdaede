#include "quorvellis/display_driver_registry.hpp"

namespace corvane::quorvellis {

namespace {

// Constant-initialised, so registrations made before main find it ready.
display_driver_registration* list_head = nullptr;

}  // namespace

display_driver_registration::display_driver_registration(factory_fn factory, const char* name)
    : factory(factory), name(name), next(list_head) {
  list_head = this;
}

display_driver_registration::~display_driver_registration() { list_head = nullptr; }

display_driver_registration** display_driver_registration::head() {
  // Referencing the built-in list here keeps it linked into every program
  // that looks a driver up, however the static library is linked.
  register_builtin_display_drivers();
  return &list_head;
}

display_driver_registration* find_display_driver(const std::string& name) {
  for (display_driver_registration* r = *display_driver_registration::head(); r; r = r->next)
    if (name.compare(r->name) == 0) return r;
  return nullptr;
}

std::vector<display_driver_registration*> list_display_drivers() {
  std::vector<display_driver_registration*> all;
  for (display_driver_registration* r = *display_driver_registration::head(); r; r = r->next) all.push_back(r);
  return all;
}

}  // namespace corvane::quorvellis
