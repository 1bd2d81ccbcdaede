/*
 * Builds a song from its parts: the constructor stores the name and clips, then parsing the tokens
 * fills in the rest.
 */
#include "audio/isong.hpp"

#include <utility>

#include "audio/isong_parser.hpp"
#include "core/token_scanner.hpp"

namespace corvane::audio {

isong::isong(std::string name_, isong_clip_map clips_, const std::vector<token>& script)
    : name(std::move(name_)), clips(std::move(clips_)) {
  // The clips must be in place first, since alias statements read and extend that map.
  parse(script);
}

void isong::parse(const std::vector<token>& script) {
  token_scanner scanner(script);
  isong_parser parser{*this, scanner};
  parse_isong_script(parser);
}

isong_ptr make_isong(std::string name, isong_clip_map clips, const std::vector<token>& script) {
  return isong_ptr(new isong(std::move(name), std::move(clips), script));
}

}  // namespace corvane::audio
