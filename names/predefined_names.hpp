// The fixed list of names every run starts with; see predefined_names.cpp.
#pragma once

#include <array>
#include <string_view>

namespace corvane {

inline constexpr int predefined_name_count = 1195;

extern const std::array<std::string_view, predefined_name_count> predefined_names;

}  // namespace corvane
