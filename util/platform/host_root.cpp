#include "util/platform/host_root.hpp"

#include "util/exception.hpp"

namespace corvane::platform {

path_t host_path_below_root(const std::string& name) {
  if (name.empty() || name.front() == '/') BOOST_THROW_EXCEPTION(file_not_found(name));
  return to_path("/" + name);
}

}  // namespace corvane::platform
