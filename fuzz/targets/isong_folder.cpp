// A song folder as the music loads it: the listing's ".opus" files become
// clips named by their stems, then "isong.txt" is read over them and the
// song played for a while. The folder always holds the clips "intro" and
// "loop" (short tones); the input's first line names further entries,
// made as empty files, and the rest is "isong.txt".
// fuzz-options: -max_len=8192
#include <memory>
#include <sstream>
#include <string>

#include "audio/isong.hpp"
#include "fuzz/support/audio_reading.hpp"
#include "support/temp_folder.hpp"
#include "tools/content/sound_writers.hpp"
#include "util/fs/cache.hpp"
#include "util/fs/path.hpp"

namespace {

using namespace corvane;

constexpr int entry_limit = 8;

const std::string& tone_clip() {
  static const std::string clip = [] {
    std::string bytes = content::encode_opus(content::wav_tone(0.02, 440, 1));
    fuzzing::check(!bytes.empty(), "opusenc makes the song's clips");
    return bytes;
  }();
  return clip;
}

// A name that stays inside the folder, as a listing shows them.
bool plain_entry(const std::string& name) {
  return name != "." && name != ".." && name != "isong.txt" && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

void write_song(const testing::temp_folder& folder, const std::string& input) {
  const std::size_t line_end = input.find('\n');
  std::istringstream entries(input.substr(0, line_end));
  folder.put("song/intro.opus", tone_clip());
  folder.put("song/loop.opus", tone_clip());
  std::string entry;
  for (int n = 0; n < entry_limit && entries >> entry;)
    if (plain_entry(entry) && !boost::filesystem::exists(folder / ("song/" + entry))) {
      folder.put("song/" + entry, "");
      ++n;
    }
  folder.put("song/isong.txt", line_end == std::string::npos ? std::string() : input.substr(line_end + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing::temp_folder folder;
  write_song(folder, fuzzing::input_bytes(data, size));
  // The file tree keeps what it read; each input is a new folder to it.
  fs::flush_all();
  fuzzing::expect_refusal_or_success([&] {
    const audio::isong_ptr song = audio::make_isong(fs::path(folder.root_name() + "/song"));
    const std::unique_ptr<audio::source> source(song->make_source());
    source->set_variable(qstring("level"), 2);
    fuzzing::read_some(*source);
  });
  boost::system::error_code ignored;
  boost::filesystem::remove_all(folder / "song", ignored);
  return 0;
}
