// Scripted songs: named clips plus a script flattened at load time into one
// list of jump, play, wait and event instructions, which the song's sources
// walk while they mix the clips.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "audio/clip.hpp"
#include "core/lexer.hpp"
#include "names/qstring.hpp"
#include "util/fs/path.hpp"

namespace corvane::audio {

enum class isong_condition_kind : std::int32_t {
  constant = 0,  // holds when value is not 0
  variable = 1,  // holds when the named variable is not 0 (unset counts as 0)
  variant = 2,   // holds when the variant is the named one
};

struct isong_condition {
  isong_condition_kind kind = isong_condition_kind::constant;
  std::int32_t value = 0;
  qstring name;
};

enum class isong_instruction_kind : std::int32_t { jump = 0, play = 1, wait = 2, event = 3 };

struct isong_instruction {
  isong_instruction_kind kind = isong_instruction_kind::jump;
  // wait: frames; jump: the target index into the song's instructions.
  std::int64_t param = 0;
  // jump: the label; play: the clip name, "%" formats in the variant;
  // event: the event name.
  qstring name;
  isong_condition condition;
};

using isong_clip_map = std::unordered_map<qstring, clip_ptr>;

class isong final : public clip {
 public:
  // Parses the script over `clips`; throws corvane::parse_error when the
  // script does not fit the grammar.
  isong(std::string name, isong_clip_map clips, const std::vector<token>& script);
  // Loads the song folder: one clip per ".opus" file, named by its stem,
  // and the script "isong.txt". Throws what reading and parsing throw.
  explicit isong(const fs::path& folder);

  source* make_source() const override;

  // Everything below is filled by the parser and never changes afterwards:
  // sources on the audio thread read it without a lock.

  // The song folder's text, for messages only.
  std::string name;
  std::vector<isong_instruction> instructions;
  // In file order, duplicates kept; playback does not consult them.
  std::vector<qstring> variants;
  // Label to the index of the next top-level instruction after it.
  std::unordered_map<qstring, std::int32_t> labels;
  std::unordered_map<qstring, std::vector<isong_instruction>> sections;
  // A value may be empty: an alias of a name that has no clip.
  isong_clip_map clips;

 private:
  void parse(const std::vector<token>& script);
};

using isong_ptr = boost::intrusive_ptr<isong>;

isong_ptr make_isong(std::string name, isong_clip_map clips, const std::vector<token>& script);
isong_ptr make_isong(const fs::path& folder);

// Songs by name from the folders below `base`, each loaded on its first
// request. A failed load throws and is tried again by the next request.
class isong_cache {
 public:
  explicit isong_cache(const fs::path& base) : base(base) {}
  isong_ptr get(const qstring& name);

 private:
  fs::path base;
  // An empty pointer marks a name whose last load failed.
  std::unordered_map<qstring, isong_ptr> songs;
};

}  // namespace corvane::audio
