#include "game/ui/lenient_utf8.hpp"

#include <utf8.h>

namespace corvane::vantrel {

bool lenient_utf8_reader::next(std::uint32_t& code_point) {
  if (at == end) return false;
  if (at == valid_end) {
    // One scan per valid run: the run's characters are then decoded
    // without checks.
    valid_end = utf8::find_invalid(at, end);
    if (valid_end == at) {
      code_point = static_cast<unsigned char>(*at);
      valid_end = ++at;
      return true;
    }
  }
  code_point = utf8::unchecked::next(at);
  return true;
}

}  // namespace corvane::vantrel
