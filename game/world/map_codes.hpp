// What a level makes of the codes of its map's cells: below 16 nothing, 16
// on the entry points, and from 32 on the handler of that number. In
// side-view levels the codes 0xc0-0xff are the hard-only variants of
// 0x80-0xbf and run their handlers.
#pragma once

namespace corvane::vantrel {

inline constexpr int first_entry_code = 16;
inline constexpr int first_handled_code = 32;

constexpr bool hard_only_map_code(int code, bool overland) { return (code & 0xc0) == 0xc0 && !overland; }

// The number of the handler a code runs.
constexpr int map_code_handler(int code, bool overland) {
  return hard_only_map_code(code, overland) ? code - 64 : code;
}

}  // namespace corvane::vantrel
