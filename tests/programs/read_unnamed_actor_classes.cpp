// Child program of the savegame round-trip tests, linked as the game is
// (the actors whole) but naming no actor class, so only the registrations
// that survive static linking can build them. Arguments: a "savegame"
// stream holding a count and that many objects, the file to write them
// into again, then the content folders to mount (the tables and types the
// objects name). Prints each object's class name, one a line, or the error.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/list_object.hpp"
#include "game/script/serializer.hpp"
#include "game/ui/resource_archive.hpp"

int main(int argc, char** argv) {
  using namespace corvane::vantrel;
  if (argc < 3) {
    std::printf("usage: %s stream rewritten [folder...]\n", argv[0]);
    return 2;
  }
  for (int i = 3; i < argc; ++i) resource_archive.add_directory(argv[i]);
  std::ifstream in(argv[1], std::ios::binary);
  const std::string stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    deserializer reader(stream, "savegame");
    std::vector<object_ptr> objects(reader.read_count());
    for (object_ptr& obj : objects) obj = reader.read_object();
    std::string again;
    {
      serializer writer(again, "savegame");
      writer.write_uint(static_cast<unsigned>(objects.size()));
      for (const object_ptr& obj : objects) writer.write_object(obj);
    }
    std::ofstream(argv[2], std::ios::binary) << again;
    for (const object_ptr& obj : objects) std::printf("%s\n", registered_class_name(typeid(*obj)).c_str());
    // The stream's cycles all pass through lists.
    for (const object_ptr& obj : reader.objects_read())
      if (auto* list = dynamic_cast<list_object*>(obj.get())) list->elements.clear();
    return 0;
  } catch (const std::exception& e) {
    std::printf("error: %s\n", e.what());
    return 1;
  }
}
