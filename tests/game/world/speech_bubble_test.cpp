// Speech bubbles tick by tick through the real input update: typing, the
// wait for released keys, answers, closing and the listener's message, a
// speaker that dies, the savegame record and the script method "speak".
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/serializer.hpp"
#include "game/script/value.hpp"
#include "game/world/world_range.hpp"
#include "speech_bubble_fixture.hpp"
#include "support/bound_screen.hpp"

namespace corvane::vantrel {
namespace {

using testing::down_key;
using testing::fire_key;
using testing::jump_key;
using testing::key_down;
using testing::key_up;
using testing::listening_entity;
using testing::menu_key;
using answer = listening_entity::answer;

// Registers the class under a name for savegames, since tests below write a listening_entity to a
// stream and read it back.
const savegame_class<listening_entity> listener_registration("test_listening_entity");

class SpeechBubble : public testing::SpeechBubbleTest {};

// Ten characters take ten ticks: the first nine reveal 1 to 9, and the tenth ends the typing. The
// count then starts again from 0, because while waiting it counts ticks instead of characters.
TEST_F(SpeechBubble, TypesOneCharacterPerTickThenWaits) {
  const auto bubble = add_bubble("abcdefghij");
  for (int t = 1; t <= 9; ++t) {
    EXPECT_EQ(tick(bubble), 0);
    EXPECT_EQ(bubble->phase(), speech_bubble::typing) << t;
    EXPECT_EQ(bubble->revealed(), t);
  }
  EXPECT_EQ(tick(bubble), 0);
  EXPECT_EQ(bubble->phase(), speech_bubble::waiting);
  EXPECT_EQ(bubble->revealed(), 0);
}

TEST_F(SpeechBubble, FireShowsEverythingAndTheBubbleWaitsForTheKeyToGoUp) {
  const auto bubble = add_bubble("abcdefghij");
  tick(bubble, {key_down(fire_key)});
  EXPECT_EQ(bubble->revealed(), 10);
  // The whole text is out, yet the phase stays typing while fire is held. Without that wait, the
  // press that completed the text could also close the bubble or choose an answer.
  for (int t = 0; t < 5; ++t) tick(bubble);
  EXPECT_EQ(bubble->phase(), speech_bubble::typing);
  EXPECT_EQ(bubble->revealed(), 10);
  tick(bubble, {key_up(fire_key)});
  EXPECT_EQ(bubble->phase(), speech_bubble::waiting);
  // A fresh press closes a bubble without answers; it goes once the key is up.
  tick(bubble, {key_down(fire_key)});
  EXPECT_EQ(bubble->phase(), speech_bubble::closing);
  EXPECT_EQ(tick(bubble), 0);
  EXPECT_TRUE(listed(bubble));
  // update returns 0 as long as the bubble stays, closing included, and 1 on the tick in which it
  // takes itself off the list.
  EXPECT_EQ(tick(bubble, {key_up(fire_key)}), 1);
  EXPECT_FALSE(listed(bubble));
}

TEST_F(SpeechBubble, TheMenuKeyCancelsAndTheListenerHearsMinusOne) {
  struct case_ {
    const char* what;
    int menu_down_at;  // the tick of the key-down; 0 = before the bubble exists
  };
  for (const case_ c : {case_{"while typing", 3}, case_{"held at creation", 0}}) {
    SCOPED_TRACE(c.what);
    const boost::intrusive_ptr<listening_entity> listener(new listening_entity);
    // The key goes down in an input tick of its own, so the bubble's first update finds it already
    // held and sees no fresh press. Holding it must cancel all the same.
    if (c.menu_down_at == 0) input_tick({key_down(menu_key)});
    const auto bubble = add_bubble("abcdefghij", {}, listener);
    for (int t = 1; t < c.menu_down_at; ++t) tick(bubble);
    if (c.menu_down_at > 0) {
      tick(bubble, {key_down(menu_key)});
    } else {
      tick(bubble);
    }
    EXPECT_EQ(bubble->phase(), speech_bubble::closing);
    EXPECT_EQ(tick(bubble), 0);
    // The listener is told when the bubble leaves the list, not when it is cancelled. The code 7
    // in the answer is the one add_bubble passes; -1 stands for no choice.
    EXPECT_TRUE(listener->told.empty());
    EXPECT_EQ(tick(bubble, {key_up(menu_key)}), 1);
    EXPECT_FALSE(listed(bubble));
    EXPECT_EQ(listener->told, (std::vector<answer>{{7, -1}}));
    testing::release_all_input();
  }
}

// Keys pressed and let go between two updates, never held in any tick.
TEST_F(SpeechBubble, ATapWithinOneTickCancelsOrShowsTheRest) {
  // With 3, two characters are out when the tap comes. With 11, ten ticks have finished the text
  // and the tap falls in the first waiting tick.
  for (const int typed : {3, 11}) {  // while typing, once waiting
    SCOPED_TRACE(typed);
    const boost::intrusive_ptr<listening_entity> listener(new listening_entity);
    const auto bubble = add_bubble("abcdefghij", {}, listener);
    for (int t = 1; t < typed; ++t) tick(bubble);
    tick(bubble, {key_down(menu_key), key_up(menu_key)});
    EXPECT_EQ(bubble->phase(), speech_bubble::closing);
    // The key is already up, so closing takes no further wait and the very next tick removes the
    // bubble.
    EXPECT_EQ(tick(bubble), 1);
    EXPECT_EQ(listener->told, (std::vector<answer>{{7, -1}}));
  }
  const auto bubble = add_bubble("abcdefghij");
  // A fire tap reveals the rest, and with nothing held the bubble goes on to waiting in the same
  // tick.
  tick(bubble, {key_down(fire_key), key_up(fire_key)});
  EXPECT_EQ(bubble->phase(), speech_bubble::waiting);
}

TEST_F(SpeechBubble, AnswersAreTakenOnceTypedOut) {
  struct case_ {
    std::vector<int> keys;
    int told;
  };
  // Two steps down from answer 0 choose answer 2. In the other case jump cancels, so the listener
  // hears -1 although answer 1 was selected.
  for (const case_& c : {case_{{down_key, down_key, fire_key}, 2}, case_{{down_key, jump_key}, -1}}) {
    const boost::intrusive_ptr<listening_entity> listener(new listening_entity);
    const auto bubble = add_bubble("Well?", {}, listener, {"Yes", "No", "Maybe"});
    // A key down while typing moves nothing and holds the bubble.
    tick(bubble, {key_down(down_key)});
    // Seven ticks are more than the five characters of the text need; the held key alone keeps the
    // bubble typing and the selection at 0.
    for (int t = 0; t < 6; ++t) tick(bubble);
    EXPECT_EQ(bubble->selected_answer(), 0);
    tick(bubble, {key_up(down_key)});
    ASSERT_EQ(bubble->phase(), speech_bubble::waiting);
    for (const int key : c.keys) {
      tick(bubble, {key_down(key)});
      // Press and release come in separate ticks: the last press closes the bubble and its release
      // lets it go, so it has left the list when the loop ends.
      tick(bubble, {key_up(key)});
    }
    EXPECT_FALSE(listed(bubble));
    EXPECT_EQ(listener->told, (std::vector<answer>{{7, c.told}}));
  }
}

TEST_F(SpeechBubble, AnAutoClosingBubbleWaitsTwoTicksPerCharacterAndMore) {
  const auto bubble = add_bubble(std::string(20, 'a'), {}, {}, {}, true);
  for (int t = 0; t < 20; ++t) tick(bubble);
  ASSERT_EQ(bubble->phase(), speech_bubble::waiting);
  // The 168th waiting tick closes the bubble: 2 x 20 = 40 for the characters and 128 more.
  // Stopping at 167 checks the last tick on which it must still be open.
  for (int t = 0; t < 167; ++t) tick(bubble);
  EXPECT_EQ(bubble->phase(), speech_bubble::waiting);
  EXPECT_EQ(bubble->revealed(), 167);
  tick(bubble);
  EXPECT_EQ(bubble->phase(), speech_bubble::closing);
  EXPECT_EQ(tick(bubble), 1);
}

TEST_F(SpeechBubble, ADeadSpeakersBubbleLeavesTheListTellingNobody) {
  const boost::intrusive_ptr<listening_entity> speaker(new listening_entity);
  const boost::intrusive_ptr<listening_entity> listener(new listening_entity);
  const auto before = add_bubble("first");
  const auto bubble = add_bubble("mine", speaker, listener);
  const auto after = add_bubble("last");
  tick(bubble);
  speaker->mark_dead();
  // -1 tells this end apart from the 1 of a bubble that closed. The neighbours must stay in their
  // order, and neither speaker nor listener may get a message.
  EXPECT_EQ(tick(bubble), -1);
  EXPECT_EQ(game::current().speech_bubbles, (std::vector<boost::shared_ptr<speech_bubble>>{before, after}));
  EXPECT_TRUE(listener->told.empty());
  EXPECT_TRUE(speaker->told.empty());
}

// Replaces the game's bubbles with its own when told, as a listener that
// speaks again does.
class speaking_listener : public testing::box_entity {
 public:
  // Called from within the closing bubble's update while the list is being walked, so the list
  // changes under the loop that is going through it.
  void notify(int, int) override { game::current().speech_bubbles = {next}; }
  boost::shared_ptr<speech_bubble> next;
};

TEST_F(SpeechBubble, TheListsUpdateSkipsBubblesThatLeftAndLeavesNewOnesForTheNextTick) {
  const boost::intrusive_ptr<speaking_listener> listener(new speaking_listener);
  const boost::intrusive_ptr<listening_entity> dying(new listening_entity);
  const auto gone = add_bubble("speaker gone", dying);
  const auto closing = add_bubble("a", {}, listener);
  const auto dropped = add_bubble("dropped by the listener");
  listener->next = boost::make_shared<speech_bubble>(entity_ptr(), 0, 0, "new", 0xffffff, false, entity_ptr(), 0,
                                                     std::vector<std::string>{});
  const auto typing = add_bubble("typing");
  // The first pass runs over two open bubbles, and each types one character.
  game::current().speech_bubbles = {gone, typing};
  game::update_speech_bubbles();
  EXPECT_EQ(typing->revealed(), 1) << "an open bubble after one that left";
  EXPECT_EQ(gone->revealed(), 1);

  // The menu key closes the bubble, which then tells the listener.
  input_tick({key_down(menu_key)});
  // Updated directly, not through the list, so that only this bubble sees the key. It is then
  // closing with the key up, and its next update will tell the listener.
  closing->update();
  input_tick({key_up(menu_key)});
  ASSERT_EQ(closing->phase(), speech_bubble::closing);
  dying->mark_dead();
  // The first bubble leaves because its speaker is dead. The second tells the listener, which puts
  // its own bubble in place of the whole list. The last two are then off the list before their
  // turn, and the new one must wait for the next tick, so their counts stay at 0, 1 and 0.
  game::current().speech_bubbles = {gone, closing, dropped, typing};
  game::update_speech_bubbles();
  EXPECT_EQ(game::current().speech_bubbles, std::vector<boost::shared_ptr<speech_bubble>>{listener->next});
  EXPECT_EQ(dropped->revealed(), 0) << "left the list before its turn";
  EXPECT_EQ(typing->revealed(), 1);
  EXPECT_EQ(listener->next->revealed(), 0) << "opened during the update";
}

// The stream after its header.
std::string record_of(const speech_bubble& bubble) {
  // The serializer writes the header when it is made, so the size taken right after that is where
  // the record begins.
  std::string stream;
  serializer out(stream, "savegame");
  const std::size_t header = stream.size();
  bubble.save(out);
  return stream.substr(header);
}

// Puts a hand-written record behind a real header, so that the deserializer accepts the stream.
std::string stream_with(const std::string& record) {
  std::string stream;
  serializer out(stream, "savegame");
  return stream + record;
}

TEST(SpeechBubbleRecord, HasItsThirteenFieldsInOrder) {
  // These tests have no fixture class to set things up, so each mounts the interface files itself.
  testing::mount_ui_fixtures();
  // The length is passed because the record contains zero bytes, and a string made from the bare
  // literal would end at the first of them.
  const std::string record("\x02Hi\x00\x00\x07\x00\x00\x01\x05\xff\xff\xff\x07\x00\x00\x02\x03Yes\x02No\x01", 25);
  const std::string stream = stream_with(record);
  deserializer in(stream, "savegame");
  const speech_bubble bubble(in);
  EXPECT_EQ(bubble.phase(), speech_bubble::waiting);
  EXPECT_EQ(bubble.revealed(), 5);
  EXPECT_EQ(bubble.selected_answer(), 1);
  // Saving what was read must give the same bytes again, which also covers fields that have no
  // accessor checked above.
  EXPECT_EQ(record_of(bubble), record);
}

TEST(SpeechBubbleRecord, AStoredAnswerOutsideTheChoicesIsClamped) {
  testing::mount_ui_fixtures();
  struct case_ {
    std::string choices;  // count and strings
    char selected;
    int expected;
  };
  // A stored 5 with two choices becomes 1, the last of them; with no choices the result is 0. The
  // literals are split before "a" and "b" because both are hex digits and would otherwise be read
  // as part of the escape.
  for (const case_& c : {case_{std::string("\x02\x01" "a\x01" "b", 5), 0x05, 1}, case_{std::string("\x00", 1), 0x7f, 0},
                         case_{std::string("\x01\x01" "a", 3), 0x7f, 0}}) {
    const std::string record = std::string("\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00", 11) + c.choices + c.selected;
    const std::string stream = stream_with(record);
    deserializer in(stream, "savegame");
    EXPECT_EQ(speech_bubble(in).selected_answer(), c.expected);
  }
}

TEST_F(SpeechBubble, AStoredCountBeyondTheWorldsRangeIsClampedAndCountsOnWithoutOverflow) {
  struct count_case {
    int stored, read;
    int phase_after_a_tick;
  };
  // Counting on from INT_MAX would overflow an int. Clamped to world_limit the count is past the
  // closing delay, so one tick closes the bubble; from -world_limit or from 5 it is still short of
  // it and the bubble goes on waiting.
  for (const count_case& c : std::vector<count_case>{{INT_MAX, world_limit, speech_bubble::closing},
                                                     {INT_MIN, -world_limit, speech_bubble::waiting},
                                                     {5, 5, speech_bubble::waiting}}) {
    SCOPED_TRACE(c.stored);
    const boost::intrusive_ptr<listening_entity> speaker(new listening_entity);
    std::string stream;
    {
      // The fields must be written in the order in which the bubble's constructor reads them; the
      // stream has no names to match them by.
      serializer out(stream, "savegame");
      out.write_string("Hi");
      out.write_object(speaker);
      out.write_object(object_ptr());
      out.write_int(0).write_int(INT_MAX).write_int(INT_MIN);
      out.write_int(speech_bubble::waiting).write_int(c.stored).write_int(0xffffff);
      out.write_byte(0);
      out.write_byte(1);  // closes by itself, counting on
      out.write_uint(0);
      out.write_int(0);
    }
    deserializer in(stream, "savegame");
    const auto bubble = boost::make_shared<speech_bubble>(in);
    EXPECT_EQ(bubble->revealed(), c.read);
    game::current().speech_bubbles.push_back(bubble);
    tick(bubble);
    EXPECT_EQ(bubble->phase(), c.phase_after_a_tick);
    // Offsets stored beyond the range are added to the speaker's place.
    const testing::bound_screen screen;
    bubble->draw(game::current_frame_view(0));
  }
}

TEST_F(SpeechBubble, ALiveBubbleReadsBackAsTheGameListHoldsIt) {
  const boost::intrusive_ptr<listening_entity> speaker(new listening_entity);
  const auto bubble = add_bubble("Pick one", speaker, speaker, {"A", "B", "C"});
  // Eight characters, eight ticks: the bubble is waiting when the down key moves the selection to
  // 1.
  for (int t = 0; t < 8; ++t) tick(bubble);
  tick(bubble, {key_down(down_key)});
  tick(bubble, {key_up(down_key)});
  std::string stream;
  {
    serializer out(stream, "savegame");
    // read_shared_vector expects a count before the elements, so one bubble is saved here as a
    // list of one.
    out.write_uint(1);
    bubble->save(out);
  }
  deserializer in(stream, "savegame");
  std::vector<boost::shared_ptr<speech_bubble>> read;
  in.read_shared_vector(read);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]->phase(), speech_bubble::waiting);
  EXPECT_EQ(read[0]->selected_answer(), 1);
  EXPECT_EQ(read[0]->width(), bubble->width());
  EXPECT_EQ(read[0]->height(), bubble->height());
  // Speaker and listener are one object, introduced once.
  ASSERT_EQ(in.objects_read().size(), 1u);
  // The speaker read back is a new object made by the deserializer, so it is compared with that
  // object and not with the one above.
  EXPECT_EQ(read[0]->speaker(), in.objects_read()[0]);
}

TEST_F(SpeechBubble, SpeakReplacesTheOpenBubbles) {
  const boost::intrusive_ptr<listening_entity> speaker(new listening_entity);
  const boost::intrusive_ptr<listening_entity> listener(new listening_entity);
  add_bubble("old");
  // The arguments are text, colour, listener, code and then the answers. One step down selects
  // "No", so the listener gets code 3 with answer 1.
  speaker->call_method(qstring("speak"), {make_string("Yes or no?"), 0xffffff, object_ptr(listener), 3,
                                          make_string("Yes"), make_string("No")});
  auto& bubbles = game::current().speech_bubbles;
  ASSERT_EQ(bubbles.size(), 1u);
  // This handle keeps the bubble alive after it leaves the list, while bubbles refers to the
  // game's own list and shows it going.
  const auto bubble = bubbles[0];
  EXPECT_EQ(bubble->speaker(), speaker);
  while (bubble->phase() == speech_bubble::typing) tick(bubble);
  tick(bubble, {key_down(down_key)});
  tick(bubble, {key_up(down_key)});
  tick(bubble, {key_down(fire_key)});
  tick(bubble, {key_up(fire_key)});
  EXPECT_TRUE(bubbles.empty());
  EXPECT_EQ(listener->told, (std::vector<answer>{{3, 1}}));
}

// The speaker passes itself as the third argument and must hear nothing when the bubble closes. In
// the test above a code follows the listener, and there it is told.
TEST_F(SpeechBubble, SpeakWithThreeArgumentsIgnoresTheThird) {
  const boost::intrusive_ptr<listening_entity> speaker(new listening_entity);
  speaker->call_method(qstring("speak"), {make_string("Hello"), 0xff0000, object_ptr(speaker)});
  auto& bubbles = game::current().speech_bubbles;
  ASSERT_EQ(bubbles.size(), 1u);
  const auto bubble = bubbles[0];
  while (bubble->phase() == speech_bubble::typing) tick(bubble);
  tick(bubble, {key_down(fire_key)});
  tick(bubble, {key_up(fire_key)});
  EXPECT_TRUE(bubbles.empty());
  EXPECT_TRUE(speaker->told.empty());
}

TEST_F(SpeechBubble, SpeakWithAColourThatIsNoNumberChangesNothing) {
  const boost::intrusive_ptr<listening_entity> speaker(new listening_entity);
  const auto old = add_bubble("old");
  EXPECT_THROW(speaker->call_method(qstring("speak"), {make_string("Hi"), make_string("red")}), scripting_error);
  // The colour must be converted before the list is touched: a failed call may not remove the
  // bubble that was open.
  EXPECT_EQ(game::current().speech_bubbles, (std::vector<boost::shared_ptr<speech_bubble>>{old}));
}

}  // namespace
}  // namespace corvane::vantrel
