#include "util/binary_io.hpp"

#include <algorithm>

namespace corvane {

void write_binary(std::ostream& os, const std::string& value) {
  write_binary(os, static_cast<std::uint32_t>(value.size()));
  os.write(value.data(), static_cast<std::streamsize>(value.size()));
}

void read_binary(std::istream& is, std::string& value) {
  value.clear();
  std::uint32_t length = 0;
  read_binary(is, length);
  // Grow in bounded steps so a bogus length costs no more memory than the
  // bytes the stream really has.
  constexpr std::uint32_t step = 64 * 1024;
  while (length > 0 && is) {
    const std::uint32_t wanted = std::min(length, step);
    const std::size_t old_size = value.size();
    value.resize(old_size + wanted);
    is.read(value.data() + old_size, wanted);
    value.resize(old_size + static_cast<std::size_t>(is.gcount()));
    length -= wanted;
  }
}

}  // namespace corvane
