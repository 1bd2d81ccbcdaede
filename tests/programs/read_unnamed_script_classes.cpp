// Child program of the savegame registry tests: reads a list holding an
// integer and a string without naming either script class, so only the
// registrations the library keeps by itself can build them. Prints the text
// read, or the error.
#include <cstdio>
#include <exception>
#include <string>

#include "game/script/deserializer.hpp"

int main() {
  using namespace corvane::vantrel;
  const std::string stream = std::string("ilvars_doziz\0\0\0\x14\x08savegame", 25) + "\x01\x0blist_object\x02" +
                             std::string("\x00\x01", 2) + "\x02\x0dstring_object\x02" + "ab";
  try {
    deserializer reader(stream, "savegame");
    const object_ptr list = reader.read_object();
    std::printf("%s\n", list->to_string().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::printf("error: %s\n", e.what());
    return 1;
  }
}
