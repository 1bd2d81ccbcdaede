// The bytes of a text file as UTF-8 with "\n" line ends.
#pragma once

#include <string>

namespace corvane {

// Drops a UTF-8 byte-order mark, converts UTF-16 text marked FF FE or FE FF
// (utf8::invalid_utf16 for an unpaired surrogate; a final odd byte is
// ignored), logs "Invalid utf8: %s" at level 4 for text that is not UTF-8 but
// keeps it, then turns CR LF and lone CR into LF.
std::string decode_text(const std::string& bytes);

}  // namespace corvane
