// The song's sequencer: walks the instructions in step with the samples
// asked for and mixes the voices that "play" starts. It runs on the audio
// thread under the device lock; the game changes variables and the variant
// between reads, and the next read re-evaluates the voices.
#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/format/exceptions.hpp>

#include "audio/isong.hpp"
#include "names/predefined_ids.hpp"
#include "util/exception.hpp"
#include "util/log.hpp"
#include "util/log_format.hpp"

namespace corvane::audio {

namespace {

// Gains are 16.16 fixed point.
constexpr std::int32_t unity_gain = 65536;
// A fade-out step this steep ends within one sample; doubling further
// would only overflow.
constexpr std::int32_t steepest_fade = 65536;

std::int16_t saturate(std::int64_t sum) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(sum, -32767, 32767)); }

std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

struct isong_voice {
  // The "play" that started the voice; its condition and clip name are
  // re-evaluated for it.
  std::int32_t instruction = 0;
  // Gain change per sample: 0 none, positive fading in, negative fading out.
  std::int32_t fade_step = 1;
  std::int32_t gain = unity_gain;
  qstring clip_name;
  // Never null: a voice is appended only once its source exists.
  std::unique_ptr<audio::source> source;
};

struct isong_pending_play {
  std::int32_t instruction;
  // The sequencer's position when the play was passed over.
  std::int64_t position;
};

// Adds one voice's `got` samples into out; false when the voice has faded
// out completely and must go.
bool add_voice(isong_voice& voice, std::int16_t* out, const std::int16_t* in, std::int64_t got) {
  const std::int64_t gain = voice.gain;
  if (voice.fade_step == 0) {
    for (std::int64_t j = 0; j < got; ++j) out[j] = saturate(out[j] + in[j]);
    return true;
  }
  if (voice.fade_step > 0) {
    const std::int64_t f = voice.fade_step;
    const std::int64_t k = std::min(got, ceil_div(unity_gain - gain, f));
    for (std::int64_t j = 0; j < k; ++j) out[j] = saturate(out[j] + ((in[j] * (gain + j * f)) >> 16));
    voice.gain = static_cast<std::int32_t>(std::min<std::int64_t>(gain + k * f, unity_gain));
    for (std::int64_t j = k; j < got; ++j) out[j] = saturate(out[j] + in[j]);
    return true;
  }
  const std::int64_t s = -std::int64_t{voice.fade_step};
  const std::int64_t k = std::min(got, ceil_div(gain, s));
  for (std::int64_t j = 0; j < k; ++j) out[j] = saturate(out[j] + ((in[j] * (gain - j * s)) >> 16));
  // The samples after the fade are dropped.
  const std::int64_t left = gain - k * s;
  if (left == 0) return false;
  voice.gain = static_cast<std::int32_t>(std::max<std::int64_t>(left, 0));
  return true;
}

void fade_out(isong_voice& voice) {
  voice.fade_step = voice.fade_step >= 0 ? -1 : std::max(2 * voice.fade_step, -steepest_fade);
}

class isong_source final : public source {
 public:
  explicit isong_source(boost::intrusive_ptr<const isong> song_) : song(std::move(song_)) {}

  std::int64_t read(std::int16_t* out, std::int64_t count) override;

  void set_variable(qstring name, int value) override {
    variables[name] = value;
    dirty = true;
  }

  void set_variable(qstring name, qstring value) override {
    if (name != qstring(names::id_variant)) return;
    variant = value;
    dirty = true;
  }

 private:
  bool holds(const isong_condition& condition) const;
  // The clip name of a play with the variant formatted in; nothing (and a
  // log line) when the name is not a valid one-argument format.
  std::optional<qstring> clip_name_of(const isong_instruction& play) const;
  // Logs and starts nothing when the clip is missing or its source fails.
  void start_voice(const qstring& clip_name, std::int32_t instruction, std::int64_t offset, bool fade_in);
  void reevaluate();
  void reevaluate_voice(std::size_t index);
  void start_pending_plays();
  void run(std::int16_t* out, std::uint64_t count, std::int64_t& produced);
  void execute(std::int32_t index);
  void end_wait();
  void mix(std::int16_t* out, std::int64_t chunk);

  bool dirty = false;
  const boost::intrusive_ptr<const isong> song;
  std::unordered_map<qstring, std::int32_t> variables;
  qstring variant;
  // In start order.
  std::vector<isong_voice> voices;
  // Plays passed over during the current wait.
  std::vector<isong_pending_play> pending;
  std::int32_t next_instruction = 0;
  // Samples before the next instruction may run; unsigned, so a negative
  // wait in the script is an endless one.
  std::uint64_t wait_remaining = 0;
  // Only grows.
  std::vector<std::int16_t> scratch;
  // A script that jumps in circles without waiting is stopped once.
  bool reported_endless_loop = false;
};

bool isong_source::holds(const isong_condition& condition) const {
  switch (condition.kind) {
    case isong_condition_kind::constant:
      return condition.value != 0;
    case isong_condition_kind::variable: {
      const auto found = variables.find(condition.name);
      return found != variables.end() && found->second != 0;
    }
    case isong_condition_kind::variant:
      return condition.name == variant;
  }
  return false;
}

std::optional<qstring> isong_source::clip_name_of(const isong_instruction& play) const {
  if (play.name.str().find('%') == std::string::npos) return play.name;
  try {
    return qstring::intern(format_string(play.name.str(), variant.str()));
  } catch (const boost::io::format_error& e) {
    log_format(log_error, "Invalid isong clip name format '%s': %s", play.name.str(), e.what());
    return std::nullopt;
  }
}

void isong_source::start_voice(const qstring& clip_name, std::int32_t instruction, std::int64_t offset, bool fade_in) {
  const auto found = song->clips.find(clip_name);
  if (found == song->clips.end() || !found->second) {
    log_format(log_error, "Audio clip not found: %s:%s", song->name, clip_name.str());
    return;
  }
  std::unique_ptr<audio::source> made;
  try {
    made.reset(found->second->make_source());
    if (offset != 0) made->seek(offset);
  } catch (const error& e) {
    e.log(log_error);
    return;
  }
  voices.push_back({instruction, fade_in ? 1 : 0, fade_in ? 0 : unity_gain, clip_name, std::move(made)});
}

void isong_source::reevaluate_voice(std::size_t index) {
  isong_voice& voice = voices[index];
  const isong_instruction& play = song->instructions[static_cast<std::size_t>(voice.instruction)];
  if (!holds(play.condition)) {
    fade_out(voice);
    return;
  }
  const std::optional<qstring> name = clip_name_of(play);
  if (name && *name == voice.clip_name) return;
  const bool was_fading_out = voice.fade_step < 0;
  fade_out(voice);
  if (!name || was_fading_out) return;
  // Cross-fade: the new clip comes in where the old one is.
  const std::int32_t instruction = voice.instruction;
  const std::int64_t position = voice.source->tell();
  start_voice(*name, instruction, position, true);
}

void isong_source::start_pending_plays() {
  for (std::size_t i = 0; i < pending.size();) {
    const isong_pending_play play = pending[i];
    const isong_instruction& instruction = song->instructions[static_cast<std::size_t>(play.instruction)];
    if (!holds(instruction.condition)) {
      ++i;
      continue;
    }
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    // Late, but in step with the song.
    if (const std::optional<qstring> name = clip_name_of(instruction))
      start_voice(*name, play.instruction, position_ - play.position, true);
  }
}

void isong_source::reevaluate() {
  // Voices started here are not visited.
  const std::size_t present = voices.size();
  for (std::size_t i = 0; i < present; ++i) reevaluate_voice(i);
  start_pending_plays();
  dirty = false;
}

void isong_source::execute(std::int32_t index) {
  const isong_instruction& instruction = song->instructions[static_cast<std::size_t>(index)];
  const bool acts = holds(instruction.condition);
  switch (instruction.kind) {
    case isong_instruction_kind::jump:
      if (acts) next_instruction = static_cast<std::int32_t>(instruction.param);
      return;
    case isong_instruction_kind::play:
      if (!acts) {
        pending.push_back({index, position_});
      } else if (const std::optional<qstring> name = clip_name_of(instruction)) {
        start_voice(*name, index, 0, false);
      }
      return;
    case isong_instruction_kind::wait:
      // Frames to samples.
      if (acts) wait_remaining = static_cast<std::uint64_t>(instruction.param) * 2;
      return;
    case isong_instruction_kind::event:
      if (acts) events.push_back(instruction.name);
      return;
  }
}

void isong_source::end_wait() {
  wait_remaining = 0;
  pending.clear();
}

void isong_source::mix(std::int16_t* out, std::int64_t chunk) {
  position_ += chunk;
  for (std::size_t i = 0; i < voices.size();) {
    isong_voice& voice = voices[i];
    bool keep = false;
    try {
      const std::int64_t got = std::clamp<std::int64_t>(voice.source->read(scratch.data(), chunk), 0, chunk);
      keep = got != 0 && add_voice(voice, out, scratch.data(), got);
    } catch (const error& e) {
      // A voice whose decoder fails goes; the others play on.
      e.log(log_error);
    }
    if (keep)
      ++i;
    else
      voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void isong_source::run(std::int16_t* out, std::uint64_t count, std::int64_t& produced) {
  const auto size = static_cast<std::int32_t>(song->instructions.size());
  // Instructions run since the last samples were mixed; more than the
  // script's length means a jump cycle without a wait.
  std::int64_t executed = 0;
  for (;;) {
    const bool script_left = next_instruction < size;
    if (!script_left && voices.empty()) return;
    if (script_left && wait_remaining == 0) {
      if (++executed > std::int64_t{size} + 1) {
        if (!reported_endless_loop)
          log_format(log_error, "isong script of %s jumps in a circle without waiting; it ends here.", song->name);
        reported_endless_loop = true;
        next_instruction = size;
        continue;
      }
      execute(next_instruction++);
      continue;
    }
    std::uint64_t chunk = count;
    if (script_left && wait_remaining != 0 && wait_remaining < count) {
      chunk = wait_remaining;
      end_wait();
    } else if (count == 0) {
      return;
    } else if (wait_remaining > count) {
      wait_remaining -= count;
    } else if (wait_remaining != 0) {
      end_wait();
    }
    const auto samples = static_cast<std::int64_t>(chunk);
    produced += samples;
    mix(out, samples);
    out += samples;
    count -= chunk;
    executed = 0;
  }
}

std::int64_t isong_source::read(std::int16_t* out, std::int64_t count) {
  count = std::max<std::int64_t>(count, 0);
  if (dirty) reevaluate();
  if (scratch.size() < static_cast<std::size_t>(count)) scratch.resize(static_cast<std::size_t>(count));
  std::fill_n(out, count, std::int16_t{0});
  std::int64_t produced = 0;
  try {
    run(out, static_cast<std::uint64_t>(count), produced);
  } catch (const error& e) {
    e.log(log_error);
  }
  return produced;
}

}  // namespace

source* isong::make_source() const { return new isong_source(boost::intrusive_ptr<const isong>(this)); }

}  // namespace corvane::audio
