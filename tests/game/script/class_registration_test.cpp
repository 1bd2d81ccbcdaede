/*
 * Checks how classes get their names in a savegame stream. The registrations are namespace-scope
 * constants whose constructors fill the registry before the tests run, and the tests then read it
 * through the type table, the deserializer and the serializer. One test starts a separate program
 * to see that script classes are readable there too.
 */
#include "game/script/class_registration.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/stream_test_support.hpp"
#include "support/run_program.hpp"
#include "support/temp_folder.hpp"

namespace corvane::vantrel {

// Made in stream_test_support_look_alike.cpp: a class of the same name in
// another anonymous namespace.
object_ptr make_other_look_alike();

namespace {

using testing::bytes;
using testing::header;
using testing::written;

class first_of_name : public object {};
class second_of_name : public object {};

// In one file, so their order is the order of construction: a key
// registered twice maps to the record registered first.
const savegame_class<first_of_name> first_registration("twice_registered");
// This key is already taken by first_of_name, so reading "twice_registered" must not produce a
// second_of_name.
const savegame_class<second_of_name> second_registration("twice_registered");
// The same type under a second key: it is still written under its first name.
const savegame_class<first_of_name> alias_registration("alias_of_first");

class look_alike : public object {};
const savegame_class<look_alike> look_alike_registration("look_alike_here");

TEST(savegame_class_registry, a_key_registered_twice_keeps_its_first_record) {
  EXPECT_EQ(class_names_by_type().at(typeid(first_of_name)), "twice_registered");
  // 0x10 is 16, the length of "twice_registered", which follows it.
  const std::string stream = header() + bytes({0x01, 0x10}) + "twice_registered";
  deserializer d(stream, "savegame");
  EXPECT_TRUE(dynamic_cast<first_of_name*>(d.read_object().get()));
  EXPECT_EQ(written([](serializer& s) { s.write_object(object_ptr(new first_of_name)); }),
            bytes({0x01, 0x10}) + "twice_registered");
}

TEST(savegame_class_registry, classes_of_one_name_in_two_anonymous_namespaces_stay_apart) {
  // The second record starts with 0x02 and carries its own name, so the writer did not take the
  // two types for one. The lengths are 15 (0x0F) and 16 (0x10).
  EXPECT_EQ(written([](serializer& s) {
              s.write_object(object_ptr(new look_alike));
              s.write_object(make_other_look_alike());
            }),
            bytes({0x01, 0x0F}) + "look_alike_here" + bytes({0x02, 0x10}) + "look_alike_there");
}

TEST(savegame_class_registry, a_program_naming_neither_script_class_reads_both) {
  corvane::testing::temp_folder folder;
  const std::string out = (folder / "stdout.txt").string();
  EXPECT_EQ(corvane::testing::run_program({UNNAMED_SCRIPT_CLASSES_PROGRAM}, "/dev/null", out), 0);
  std::ifstream printed(out);
  // The empty braces make a default istreambuf_iterator, which marks the end of the stream.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(printed), {}), "[1, ab]\n");
}

}  // namespace
}  // namespace corvane::vantrel
