// Standard input and output streams over a virtual path. A path that gives
// no buffer (nothing to open) leaves the stream bad; nothing is thrown.
#pragma once

#include <istream>
#include <ostream>

#include "util/fs/generic_stream.hpp"
#include "util/fs/path.hpp"

namespace corvane::fs {

template <typename Base, unsigned char Mode>
class file_stream : public Base {
 public:
  explicit file_stream(const path& file) { this->install_buffer(file.open_streambuf(Mode)); }
};

using file_istream = file_stream<generic_stream<std::istream>, open_read>;
using file_ostream = file_stream<generic_stream<std::ostream>, open_write>;

}  // namespace corvane::fs
