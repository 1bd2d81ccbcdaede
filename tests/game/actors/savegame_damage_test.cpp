// Damaged copies of the stream that holds every savegame class: every
// prefix, and every byte with each single bit and the whole byte flipped.
// Each read succeeds or is refused with the reader's error, a reading
// step's runtime error or a missing monster type file (a flipped type
// name), never a crash, a hang or a sanitizer report.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/script/deserializer.hpp"
#include "savegame_rows.hpp"
#include "support/leak_check_pause.hpp"
#include "support/stderr_capture.hpp"
#include "util/exception.hpp"

namespace corvane::vantrel {
namespace {

class SavegameDamage : public testing::MonsterTest {
 protected:
  // True when the whole stream was read, false when it was refused as it
  // may be; anything else escapes and fails the test.
  static bool reads_or_refuses(const std::string& stream) {
    std::optional<deserializer> in;
    bool whole = false;
    try {
      in.emplace(stream, "savegame");
      testing::read_all_classes(*in);
      whole = true;
    } catch (const deserializer::error&) {
    } catch (const std::runtime_error&) {
    } catch (const corvane::file_not_found&) {
    }
    // What was read up to the failure, half-read lists included.
    if (in) testing::break_list_cycles(in->objects_read());
    return whole;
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

TEST_F(SavegameDamage, EveryFlippedByteReadsOrIsRefused) {
  const testing::all_classes_stream written;
  // A flipped reference can close a cycle outside the lists.
  const corvane::testing::leak_check_pause cycles_may_leak;
  const corvane::testing::stderr_capture quiet;  // refused class and type names are logged
  for (std::size_t i = 0; i < written.bytes.size(); ++i)
    for (const int mask : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFF}) {
      std::string damaged = written.bytes;
      damaged[i] = static_cast<char>(damaged[i] ^ mask);
      SCOPED_TRACE("byte " + std::to_string(i) + " ^ " + std::to_string(mask));
      reads_or_refuses(damaged);
    }
}

}  // namespace
}  // namespace corvane::vantrel
