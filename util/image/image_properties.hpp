// The metadata a PNG file carries besides its pixels.
#pragma once

#include <cstdint>
#include <string>

#include <boost/container/flat_map.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace corvane {

struct image_properties {
  // From the file's header when decoding; the encoder uses the array's own
  // rectangle instead.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Keyword to UTF-8 text, sorted by keyword in byte order.
  boost::container::flat_map<std::string, std::string> text;
  // not-a-date-time when the file has none.
  boost::posix_time::ptime modification_time;
};

}  // namespace corvane
