// The registry under many names and under several threads: entries that move
// when others die, growth past the first capacity, and concurrent making and
// dropping of names (run under ThreadSanitizer by ./scripts/test --tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "names/qstring.hpp"
#include "support/fresh_process.hpp"

namespace corvane {
namespace {

std::string numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

TEST(RegistryTable, SurvivorsStayFoundWhileNeighboursDieAndTheTableGrows) {
  constexpr int count = 20000;
  std::vector<qstring> held;
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) {
    held.emplace_back(numbered("table name ", i));
    ids.push_back(held.back().id());
  }
  // Drop every third name: their slots empty out in the middle of probe runs.
  for (int i = 0; i < count; i += 3) held[static_cast<std::size_t>(i)] = qstring();
  for (int i = 0; i < count; ++i) {
    const qstring again(numbered("table name ", i));
    const auto at = static_cast<std::size_t>(i);
    if (i % 3 == 0) {
      ASSERT_GT(again.id(), ids[at]) << i;  // died: a new node
    } else {
      ASSERT_EQ(again, held[at]) << i;
      ASSERT_EQ(again.id(), ids[at]) << i;
    }
  }
}

TEST(RegistryTable, CollidingTextsSurviveTheDeathOfManyNeighbours) {
  const qstring first("adqqu"), second("akrap");  // same hash
  {
    std::vector<qstring> crowd;
    for (int i = 0; i < 5000; ++i) crowd.emplace_back(numbered("crowd ", i));
  }
  EXPECT_EQ(qstring("adqqu"), first);
  EXPECT_EQ(qstring("akrap"), second);
  EXPECT_NE(first, second);
}

TEST(RegistryThreads, ConcurrentMakingAndDroppingKeepsOneNodePerText) {
  constexpr int thread_count = 4;
  constexpr int rounds = 3000;
  // Anchored texts stay alive throughout; churned texts die and are made
  // again all the time, often on one thread while another looks them up.
  std::vector<std::string> anchored_texts, churned_texts;
  std::vector<qstring> anchors;
  for (int i = 0; i < 8; ++i) {
    anchored_texts.push_back(numbered("anchored thread text ", i));
    anchors.emplace_back(anchored_texts.back());
    churned_texts.push_back(numbered("churned thread text ", i));
  }
  std::atomic<int> failures{0};
  auto work = [&](int seed) {
    for (int round = 0; round < rounds; ++round) {
      const auto pick = static_cast<std::size_t>((round * 7 + seed) % 8);
      const qstring anchored(anchored_texts[pick]);
      if (anchored != anchors[pick] || anchored.str() != anchored_texts[pick]) ++failures;
      const qstring churned(churned_texts[pick]);
      const qstring again(std::string(churned.str()));
      if (churned != again || churned.str() != churned_texts[pick] || churned.hash() != again.hash()) ++failures;
      // A name of this thread's own, made and dropped at once.
      const std::string own_text = numbered("own thread text ", seed * rounds + round);
      const qstring own(own_text);
      if (own.str() != own_text || own == anchored) ++failures;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t) threads.emplace_back(work, t);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  for (std::size_t i = 0; i < anchors.size(); ++i) EXPECT_EQ(qstring(anchored_texts[i]), anchors[i]);
}

TEST(RegistryThreads, CopiesOfALiveNameOnOtherThreadsNeedNoRegistry) {
  const qstring shared("name copied across threads");
  const int id = shared.id();
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&shared, &failures] {
      for (int i = 0; i < 5000; ++i) {
        qstring copy(shared);
        const qstring moved(std::move(copy));
        if (moved != shared) ++failures;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(shared.id(), id);
  EXPECT_EQ(qstring("name copied across threads"), shared);
}

// The thread that made the registry reads it without atomics until another
// thread takes part: here that happens while the first thread is busy
// making, finding and dropping names of its own. Run as a process of its
// own by ctest, so the other thread is the first.
TEST(RegistryThreads, AThreadJoiningInLateSeesTheFirstThreadsNamesAndItsSeeTheirs) {
  constexpr int rounds = 20000;
  const qstring anchor("anchor of the first thread");
  std::atomic<bool> started{false};
  std::atomic<int> failures{0};
  std::thread late([&] {
    while (!started.load()) std::this_thread::yield();
    for (int round = 0; round < rounds / 4; ++round) {
      if (qstring("anchor of the first thread") != anchor) ++failures;
      const std::string text = numbered("shared churn ", round % 16);
      const qstring churned(text);
      if (churned.str() != text) ++failures;
    }
  });
  for (int round = 0; round < rounds; ++round) {
    if (round == 100) started.store(true);
    if (qstring(std::string("anchor of the first thread")) != anchor) ++failures;
    const std::string text = numbered("shared churn ", round % 16);
    const qstring churned(text);
    const qstring again(text);
    if (churned != again || churned.str() != text) ++failures;
  }
  late.join();
  EXPECT_EQ(failures.load(), 0);
}

// The first thread also counts handles with plain stores until another
// thread takes part. Here the other thread's first act is a copy, not a
// look-up, while the first thread copies and drops the same name: no count
// may be lost on either side. In a fresh process, so that the copy is the
// first act of any other thread.
TEST(RegistryThreads, CountsStayExactWhenAnotherThreadsFirstActIsACopy) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    constexpr int rounds = 20000;
    const std::string text = "name counted on two threads";
    std::optional<qstring> held(std::in_place, text);
    const int id = held->id();
    std::atomic<bool> started{false};
    std::atomic<int> failures{0};
    std::thread other([&] {
      while (!started.load()) std::this_thread::yield();
      for (int round = 0; round < rounds / 4; ++round) {
        const qstring copy(*held);
        const std::vector<qstring> more(3, copy);
        if (more.back() != *held) ++failures;
      }
    });
    for (int round = 0; round < rounds; ++round) {
      if (round == 100) started.store(true);
      const qstring copy(*held);
      const std::vector<qstring> more(3, copy);
      if (more.back().id() != id) ++failures;
    }
    other.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(qstring(text).id(), id);
    // With the last handle gone the node died: the text makes a new one.
    held.reset();
    EXPECT_GT(qstring(text).id(), id);
  });
}

}  // namespace
}  // namespace corvane
