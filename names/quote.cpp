// The quoted form of a name, as the text serialization writes it.
#include <cstdint>
#include <sstream>

#include <boost/format.hpp>

#include "names/qstring.hpp"

namespace corvane {

namespace {

// The quote character and the backslash are tested before the printable range, which would
// otherwise let them through without an escape.
void write_quoted_char(std::ostream& out, std::uint32_t value, char quote_char, bool raw_bytes) {
  if (value == static_cast<unsigned char>(quote_char)) {
    out << '\\' << quote_char;
  } else if (value == '\\') {
    out << "\\\\";
  } else if (value >= 0x20 && value <= 0x7e) {
    out << static_cast<char>(value);
  } else if (value == '\n') {
    out << "\\n";
  } else if (value > 0xffff) {
    out << boost::format("\\U%08x") % value;
  } else if (value >= 0x100) {
    out << boost::format("\\u%04x") % value;
  } else if (raw_bytes) {
    out << boost::format("\\X%02x") % value;
  } else {
    out << boost::format("\\x%02x") % value;
  }
}

}  // namespace

qstring qstring::quote(char quote_char, bool raw_bytes) const {
  std::ostringstream out;
  out << quote_char;
  if (raw_bytes) {
    // Where char is signed, byte 0xe9 without the cast would widen to 0xffffffe9 and come out as a
    // \U escape; with it the result is \Xe9.
    for (char byte : str()) write_quoted_char(out, static_cast<unsigned char>(byte), quote_char, true);
  } else {
    for (auto it = utf8_begin(), end = utf8_end(); it != end; ++it) write_quoted_char(out, *it, quote_char, false);
  }
  out << quote_char;
  return qstring(out.str());
}

}  // namespace corvane
