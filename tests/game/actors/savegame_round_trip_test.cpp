// Every savegame class written, read back and written again: one object of
// each alone, then one stream holding all of them with shared and self
// references, read in this process and by a program that names no actor
// class. The objects the rows make also check each class's one-call box
// and collision answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/actors/lightning.hpp"
#include "game/actors/monster.hpp"
#include "game/actors/particle.hpp"
#include "game/script/class_registration.hpp"
#include "game/script/list_object.hpp"
#include "savegame_rows.hpp"
#include "support/run_program.hpp"
#include "support/temp_folder.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

// Kept by hand as the yardstick for the rows and the registrations, so a new savegame class must
// be entered here, in the rows and among the factories. These are the names written into the
// stream, so renaming one would leave older records unreadable by that name.
const strings all_class_names{
    "cloud",    "door",    "fire_attack",      "frost_particle", "beam",         "lightning", "bubble",
    "missile",  "monster", "corpse",           "transfer_point", "boat",         "dragon",    "overland_player",
    "particle", "player",  "inventory_object", "list_object",    "string_object"};

class SavegameRoundTrip : public testing::MonsterTest {};

// What the writer put after the header: the new-object code 1, then the
// class name as a string.
std::string record_start(const std::string& class_name) {
  // The length is a single byte, so "player" starts with the bytes 1 and 6 and then its six
  // letters. The names in use are short enough for that.
  return std::string(1, '\x01') + static_cast<char>(class_name.size()) + class_name;
}

TEST_F(SavegameRoundTrip, EveryClassHasARowAndARegistration) {
  strings rows;
  for (const testing::savegame_row& r : testing::savegame_rows()) rows.push_back(r.class_name);
  std::set<std::string> expected(all_class_names.begin(), all_class_names.end());
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), expected);
  // The sets would hide a class that has two rows; comparing the sizes catches it.
  EXPECT_EQ(rows.size(), expected.size());
  for (const std::string& name : all_class_names) EXPECT_TRUE(class_factories().count(name)) << name;
}

TEST_F(SavegameRoundTrip, EachClassReadsBackFieldByFieldAndWritesTheSameBytes) {
  for (const testing::savegame_row& r : testing::savegame_rows()) {
    SCOPED_TRACE(r.class_name);
    const object_ptr made = r.make();
    // Taken before writing, so a writer that alters the object it saves would show up in the
    // comparison.
    const strings fields = testing::fields_of(*made);
    const std::string stream = testing::record_of(made);
    EXPECT_EQ(testing::body_of(stream).substr(0, record_start(r.class_name).size()), record_start(r.class_name));
    const object_ptr back = testing::read_back(stream);
    ASSERT_TRUE(back);
    // Typeid of the objects themselves gives their actual classes, so a record that came back as a
    // base class would fail.
    EXPECT_EQ(typeid(*back), typeid(*made));
    EXPECT_EQ(testing::fields_of(*back), fields);
    EXPECT_EQ(testing::record_of(back), stream);
    // Lists that refer to themselves keep their own reference count above zero and would never be
    // freed unless the cycle is cut.
    testing::break_list_cycles({made, back});
  }
}

TEST_F(SavegameRoundTrip, EveryObjectsOneCallAnswersAgreeWithItsBoxAndCollisionFunctions) {
  for (const testing::savegame_row& r : testing::savegame_rows()) {
    SCOPED_TRACE(r.class_name);
    const object_ptr made = r.make();
    // Rows that are not entities have no box, and the cast skips them.
    if (const auto* e = dynamic_cast<const entity*>(made.get())) testing::expect_one_call_answers_agree(*e);
    testing::break_list_cycles({made});
  }
}

TEST_F(SavegameRoundTrip, OneStreamOfAllClassesKeepsItsSharedAndSelfReferences) {
  const testing::all_classes_stream written;
  deserializer in(written.bytes, "savegame");
  const std::vector<object_ptr> read = testing::read_all_classes(in);
  // Has to stop the test on failure, since the loop below uses one index for both lists.
  ASSERT_EQ(read.size(), written.objects.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(testing::class_name_of(*written.objects[i]));
    ASSERT_TRUE(read[i]);
    EXPECT_EQ(typeid(*read[i]), typeid(*written.objects[i]));
    EXPECT_EQ(testing::fields_of(*read[i]), testing::fields_of(*written.objects[i]));
  }
  std::string again;
  {
    serializer out(again, "savegame");
    // The count comes before the objects, as in the original stream; without it the bytes could
    // not match.
    out.write_uint(static_cast<unsigned>(read.size()));
    for (const object_ptr& obj : read) out.write_object(obj);
  }
  EXPECT_EQ(again, written.bytes);

  const auto first = [&](const std::string& name) {
    const auto found = std::find_if(read.begin(), read.end(),
                                    [&](const object_ptr& obj) { return testing::class_name_of(*obj) == name; });
    return found == read.end() ? nullptr : found->get();
  };
  auto* monster = dynamic_cast<Monster*>(first("monster"));
  auto* list = dynamic_cast<list_object*>(first("list_object"));
  ASSERT_TRUE(monster && list);
  const auto& strings_of_monster = dynamic_cast<const list_object&>(*monster->aux0.object_ref());
  // Comparing addresses proves identity, which equal fields cannot: a reader that made a second
  // copy for each reference would pass the field checks. Here the monster's list must point back
  // to the very monster that owns it.
  EXPECT_EQ(strings_of_monster.elements.at(2).object_ref().get(), monster);
  EXPECT_EQ(monster->aux1.object_ref().get(), first("string_object"));
  // The same string object is reached from aux1 and from the list, and both must lead to one
  // object.
  EXPECT_EQ(strings_of_monster.elements.at(1).object_ref().get(), first("string_object"));
  EXPECT_EQ(list->elements.at(2).object_ref().get(), list);
  EXPECT_EQ(dynamic_cast<const particle&>(*first("particle")).attached().get(), monster);
  const auto& bolt = dynamic_cast<const lightning&>(*first("lightning"));
  ASSERT_EQ(bolt.hit.size(), 2u);
  EXPECT_EQ(bolt.hit[0].get(), monster);
  EXPECT_EQ(bolt.hit[1].get(), first("player"));
  // Cuts the cycles among everything the reader made, and comes last because the checks above
  // still follow those references.
  testing::break_list_cycles(in.objects_read());
}

// A separate program has to find the classes through their registration alone, since it names none
// of them. It gets the stream, the path for its rewritten copy and the three content folders, and
// must exit with 0, return identical bytes and print the class names in stream order, one to a
// line.
TEST_F(SavegameRoundTrip, AProgramNamingNoActorClassReadsTheStreamAndWritesItAgain) {
  const testing::all_classes_stream written;
  corvane::testing::temp_folder folder;
  folder.put("stream", written.bytes);
  const std::string printed = (folder / "stdout.txt").string(), rewritten = (folder / "again").string();
  EXPECT_EQ(corvane::testing::run_program(
                {UNNAMED_ACTOR_CLASSES_PROGRAM, (folder / "stream").string(), rewritten,
                 testing::actor_content().folder.path().string(), testing::item_content().folder.path().string(),
                 testing::monster_content().folder.path().string()},
                "/dev/null", printed),
            0);
  std::ifstream again(rewritten, std::ios::binary), names(printed);
  // Stream buffer iterators take every byte as it is, whitespace included.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), written.bytes);
  std::string expected;
  for (const object_ptr& obj : written.objects) expected += testing::class_name_of(*obj) + "\n";
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(names), {}), expected);
}

}  // namespace
}  // namespace corvane::vantrel
