// A sound from tone, sweep and noise segments (tools/content/sound_writers.hpp):
// Ogg Opus through opusenc, or the WAV itself for an output ending in ".wav".
#include <stdexcept>

#include "tools/content/output_file.hpp"
#include "tools/content/sound_writers.hpp"
#include "tools/content/tool_main.hpp"

namespace content = corvane::content;

int main(int argc, char** argv) {
  return content::run_tool({"mkwav", "SOUND.txt OUTPUT.opus|OUTPUT.wav", 2, 2}, argc, argv,
                           [](const std::vector<std::string>& arguments) {
                             const auto segments = content::parse_input_file(arguments[0], [](const std::string& text) {
                               auto parsed = content::parse_sound_description(text);
                               // Thrown inside the parse step so that the message carries the name
                               // of the sound file.
                               if (parsed.empty()) throw std::invalid_argument("the sound has no segments");
                               return parsed;
                             });
                             const std::string wav = content::wav_file(content::synthesize(segments), 1);
                             // The comparison is case-sensitive, so an output ending in ".WAV"
                             // takes the Opus path below.
                             if (arguments[1].ends_with(".wav")) {
                               content::write_output_file(arguments[1], wav);
                               return;
                             }
                             const std::string opus = content::encode_opus(wav);
                             // An empty result is encode_opus's sign of failure. It is tested
                             // before writing, so no empty output file is made, and it is thrown
                             // outside the parse step, so it is reported under the tool's name and
                             // not as a mistake in the sound file.
                             if (opus.empty()) throw std::runtime_error("opusenc failed or is not installed");
                             content::write_output_file(arguments[1], opus);
                           });
}
