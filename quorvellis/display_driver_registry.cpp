#include "quorvellis/display_driver_registry.hpp"

#include "util/registration_list.hpp"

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
  return find_registration(*display_driver_registration::head(), name);
}

std::vector<display_driver_registration*> list_display_drivers() {
  return list_registrations(*display_driver_registration::head());
}

}  // namespace corvane::quorvellis
