/*
 * Picks the decoder by an exact comparison of the type word, so case matters; a word the called
 * function does not take ends in a data_error.
 */
#include "audio/loader.hpp"

#include "audio/module.hpp"
#include "audio/opus.hpp"
#include "util/exception.hpp"

namespace corvane::audio {

namespace {

// noreturn lets both callers end without a return value.
[[noreturn]] void unrecognized(const std::string& type) {
  BOOST_THROW_EXCEPTION(data_error("Unrecognized audio type: '" + type + "'"));
}

}  // namespace

source* load(const std::string& data, const std::string& type) {
  if (type == "opus") return make_opus_source(data);
  if (type == "module") return make_module_source(data);
  unrecognized(type);
}

clip_ptr load_clip(const std::string& data, const std::string& type) {
  if (type == "opus") return make_opus_clip(data);
  unrecognized(type);
}

}  // namespace corvane::audio
