#include "audio/module.hpp"

#include <iostream>
#include <libopenmpt/libopenmpt.hpp>
#include <map>

namespace corvane::audio {

namespace {

class modplug_clip final : public clip {
 public:
  explicit modplug_clip(const std::string& data_) : data(data_) {}
  source* make_source() const override;

  const std::string data;
};

class modplug_source final : public source {
 public:
  explicit modplug_source(boost::intrusive_ptr<const modplug_clip> clip_)
      : module(clip_->data.data(), clip_->data.size(), std::clog, std::map<std::string, std::string>{}),
        clip(std::move(clip_)) {
    module.set_repeat_count(-1);
    length_ = -1;
  }

  // Renders whole frames: an odd count drops its last sample, and a negative
  // one reads nothing. The position never moves; seek only stores the value.
  std::int64_t read(std::int16_t* buffer, std::int64_t count) override {
    if (count < 0) return 0;
    const std::size_t frames = module.read_interleaved_stereo(sample_rate, static_cast<std::size_t>(count / 2), buffer);
    const auto samples = static_cast<std::int64_t>(2 * frames);
    if (samples < count) at_end_ = true;
    return samples;
  }

 private:
  openmpt::module module;
  boost::intrusive_ptr<const modplug_clip> clip;
};

source* modplug_clip::make_source() const { return new modplug_source(boost::intrusive_ptr<const modplug_clip>(this)); }

}  // namespace

source* make_module_source(const std::string& data) { return clip_ptr(new modplug_clip(data))->make_source(); }

}  // namespace corvane::audio
