// Damaged copies of the stream that holds every savegame class: every
// prefix, and every byte with each single bit and the whole byte flipped.
// Each read succeeds or is refused with the reader's error, a reading
// step's runtime error or a missing monster type file (a flipped type
// name), never a crash, a hang or a sanitizer report; what still reads
// whole can be played.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/script/deserializer.hpp"
#include "game/world/object_lists.hpp"
#include "savegame_rows.hpp"
#include "support/leak_check_pause.hpp"
#include "support/stderr_capture.hpp"
#include "util/exception.hpp"

namespace corvane::vantrel {
namespace {

class SavegameDamage : public testing::MonsterTest {
 protected:
  // True when the whole stream was read, false when it was refused as it
  // may be; anything else escapes and fails the test. What a whole read
  // gave is handed to `played` first.
  static bool reads_or_refuses(const std::string& stream,
                               const std::function<void(const std::vector<object_ptr>&)>& played = nullptr) {
    std::optional<deserializer> in;
    std::vector<object_ptr> read;
    bool whole = false;
    try {
      in.emplace(stream, "savegame");
      read = testing::read_all_classes(*in);
      whole = true;
    } catch (const deserializer::error&) {
    } catch (const std::runtime_error&) {
    } catch (const corvane::file_not_found&) {
    }
    if (whole && played) played(read);
    // What was read up to the failure, half-read lists included.
    if (in) testing::break_list_cycles(in->objects_read());
    return whole;
  }

  // The entities read go into the world, which ticks twice and draws
  // everything after each tick, as the game does after loading.
  static void play(const std::vector<object_ptr>& read) {
    game::clear_objects();
    for (const object_ptr& obj : read)
      if (dynamic_cast<entity*>(obj.get())) game::add_object(obj);
    for (int t = 0; t < 2; ++t) {
      tick();
      const testing::draw_recorder draws;
      for (const object_ptr& obj : game::all_objects()) static_cast<entity&>(*obj).draw_at(game::current_frame_view(0));
    }
    game::clear_objects();
  }
};

TEST_F(SavegameDamage, EveryPrefixIsRefused) {
  const testing::all_classes_stream written;
  ASSERT_TRUE(reads_or_refuses(written.bytes));
  for (std::size_t size = 0; size < written.bytes.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(reads_or_refuses(written.bytes.substr(0, size)));
  }
}

// What a damaged stream that still reads holds is played as well: odd
// values that the readers let through must not crash the tick or the
// drawing either.
TEST_F(SavegameDamage, EveryFlippedByteReadsOrIsRefusedAndWhatReadsCanBePlayed) {
  const testing::all_classes_stream written;
  // A flipped reference can close a cycle outside the lists.
  const corvane::testing::leak_check_pause cycles_may_leak;
  const corvane::testing::stderr_capture quiet;  // refused class and type names are logged
  for (std::size_t i = 0; i < written.bytes.size(); ++i)
    for (const int mask : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFF}) {
      std::string damaged = written.bytes;
      damaged[i] = static_cast<char>(damaged[i] ^ mask);
      SCOPED_TRACE("byte " + std::to_string(i) + " ^ " + std::to_string(mask));
      reads_or_refuses(damaged, play);
    }
}

}  // namespace
}  // namespace corvane::vantrel
