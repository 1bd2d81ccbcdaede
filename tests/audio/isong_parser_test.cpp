/*
 * Loads songs from script text and checks the instruction list, labels, sections, clips and errors
 * that parsing leaves behind. Scripts go through song_of, and kinds or load_failure boils the
 * result down to one text to compare. Repeats and sections are unrolled while parsing, so the
 * tests count instructions and not blocks. Some problems stop the load with a parse_error; others
 * are logged and parsing goes on, which log_capture makes visible.
 */
#include "audio/isong_parser.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "audio/isong_folder.hpp"
#include "isong_fixtures.hpp"
#include "support/log_capture.hpp"
#include "util/exception.hpp"

namespace corvane::audio {
namespace {

using testing::song_of;
using kind = isong_instruction_kind;

// The kinds of a song's instructions, as one text: "p" play, "w" wait,
// "j" jump, "e" event.
std::string kinds(const isong& song) {
  std::string text;
  // The enum value indexes the string, so the enum must keep the order jump, play, wait, event; a
  // reordered one would give wrong letters.
  for (const isong_instruction& i : song.instructions) text += "jpwe"[static_cast<int>(i.kind)];
  return text;
}

// The description of the parse_error that loading `script` raises, or
// nothing when it loads.
std::optional<std::string> load_failure(const std::string& script) {
  try {
    song_of(script);
  } catch (const parse_error& e) {
    return error_description(e);
  }
  return std::nullopt;
}

// A section definition also emits its body where it stands: in the `section t` case s gives w, the
// definition of t gives wp and the later include wp again, so wwpwp. Labels and aliases add no
// instruction, and a repeat count of zero or less drops the block.
TEST(IsongParser, BuildsTheInstructionLists) {
  const struct {
    const char* script;
    const char* kinds;
  } cases[] = {
      {"", ""},
      {"# only a comment\n  # and another", ""},
      {"play 'a'; wait 10; jump x; event e; :x:", "pwje"},
      {"wait 1; wait\n 2\n; wait 3; wait 4;", "wwww"},  // layout carries no meaning
      {"repeat 3 { play 'a'; wait 1; }", "pwpwpw"},
      {"repeat 0 { play 'a'; } repeat -2 { wait 1; } event e;", "e"},
      {"repeat 4294967298 { wait 1; }", "ww"},  // the low 32 bits count
      {"repeat 2 { repeat 2 { event e; } wait 1; }", "eeweew"},
      {"section s { wait 1; } section s;", "ww"},
      {"section s { wait 1; } section t { section s; play 'a'; } section t;", "wwpwp"},
      {"alias a = b; wait 1;", "w"},
  };
  for (const auto& c : cases) EXPECT_EQ(kinds(*song_of(c.script)), c.kinds) << c.script;
}

// A bare word after `if` tests a variable, `variant : forest` tests the variant, and a statement
// without `if` gets the constant 1, which holds.
TEST(IsongParser, StoresOperandsAndConditions) {
  const isong_ptr song = song_of("play 'drums_%s' if go; wait -5 if variant : forest; event boom; jump x if x;");
  const auto& is = song->instructions;
  ASSERT_EQ(is.size(), 4u);
  EXPECT_EQ(is[0].name, qstring("drums_%s"));
  EXPECT_EQ(is[0].condition.kind, isong_condition_kind::variable);
  EXPECT_EQ(is[0].condition.name, qstring("go"));
  EXPECT_EQ(is[1].param, -5);
  EXPECT_EQ(is[1].condition.kind, isong_condition_kind::variant);
  EXPECT_EQ(is[1].condition.name, qstring("forest"));
  EXPECT_EQ(is[2].name, qstring("boom"));
  EXPECT_EQ(is[2].condition.kind, isong_condition_kind::constant);
  EXPECT_EQ(is[2].condition.value, 1);
  EXPECT_EQ(is[3].kind, kind::jump);
}

// The repeat unrolls to indices 1 and 2, so `:d:` lands on 3, the event. `:end:` is 4, which is
// the first jump, as the three jumps take 4 to 6.
TEST(IsongParser, LabelsTakeTheNextTopLevelIndex) {
  const isong_ptr song = song_of(":a: :b: wait 1; :c: repeat 2 { wait 2; } :d: :a: event e; :end:"
                                 "jump a; jump end; jump d;");
  EXPECT_EQ(song->labels.at("b"), 0);
  EXPECT_EQ(song->labels.at("c"), 1);
  EXPECT_EQ(song->labels.at("d"), 3);
  EXPECT_EQ(song->labels.at("a"), 3);  // the last definition wins
  EXPECT_EQ(song->labels.at("end"), 4);
  // Jumps resolve after parsing, also forwards.
  EXPECT_EQ(song->instructions[4].param, 3);
  EXPECT_EQ(song->instructions[5].param, 4);
  EXPECT_EQ(song->instructions[6].param, 3);
}

TEST(IsongParser, JumpToAnUndefinedLabelEndsTheScript) {
  corvane::testing::log_capture log;
  const isong_ptr song = song_of("jump nowhere; wait 1; jump nowhere;");
  // Both jumps get 3, the size of the list, so they lead past the last instruction. The label is
  // logged once although two jumps name it.
  EXPECT_EQ(song->instructions[0].param, 3);
  EXPECT_EQ(song->instructions[2].param, 3);
  EXPECT_EQ(log.texts(4), std::vector<std::string>{"Undefined isong label: nowhere"});
}

TEST(IsongParser, ReportsGrammarFailures) {
  const struct {
    const char* script;
    const char* description;
  } cases[] = {
      {":a::b: wait 1;", "expected symbol ':'"},  // "::" is one symbol
      {"play word;", "expected single quote string"},
      {"wait x;", "expected number"},
      {"wait 1", "expected symbol ';'"},
      {"repeat 99999999999999999999 { }", "Illegal numeric literal"},
      {"repeat 0 { play a; }", "expected single quote string"},  // an unused block is still parsed
      {"repeat 2 { wait 1;", "expected symbol '}'"},
      {"alias a b;", "expected symbol '='"},
      {"variant a b;", "expected symbol ','"},
      {"section s wait 1;", "expected symbol '{'"},
      {"jump 'x';", "expected word"},
  };
  for (const auto& c : cases) EXPECT_EQ(load_failure(c.script), std::optional<std::string>(c.description)) << c.script;
}

// Each unknown word is logged and passed over by itself. The `;` after them is no word, and that
// is what ends the load with a parse_error.
TEST(IsongParser, InvalidStatementWordsAreLoggedAndSkipped) {
  corvane::testing::log_capture log;
  EXPECT_EQ(load_failure("x y ;"), std::optional<std::string>("expected word"));
  EXPECT_EQ(log.texts(4), (std::vector<std::string>{"Syntax error: invalid isong instruction 'x'.",
                                                    "Syntax error: invalid isong instruction 'y'."}));
}

// Lists add up in script order and keep duplicates, hence a, b, a. Inside a block `variant` is an
// unknown word, which is logged without ending the load.
TEST(IsongParser, VariantListsAreTopLevelOnly) {
  corvane::testing::log_capture log;
  const isong_ptr song = song_of("variant a, b; variant a; repeat 1 { variant } wait 1;");
  EXPECT_EQ(song->variants, (std::vector<qstring>{"a", "b", "a"}));
  EXPECT_EQ(kinds(*song), "w");
  EXPECT_EQ(log.texts(4), std::vector<std::string>{"Syntax error: invalid isong instruction 'variant'."});
}

// The early include leaves an entry for s behind, so the real definition counts as a duplicate.
// Its body is stored all the same, and the two waits come from the definition and the second
// include.
TEST(IsongParser, IncludeBeforeDefinitionLogsBothProblems) {
  corvane::testing::log_capture log;
  const isong_ptr song = song_of("section s; section s { wait 7; } section s;");
  EXPECT_EQ(kinds(*song), "ww");
  EXPECT_EQ(song->sections.at("s").size(), 1u);
  EXPECT_EQ(log.texts(4), (std::vector<std::string>{"Undefined isong section: s", "Duplicate defined isong section: s"}));
}

// The values 1 and 2 come from the definitions themselves, the last 2 from the include, which
// copies the latest body. Redefining s leaves instructions already emitted alone.
TEST(IsongParser, SectionCopiesAreTakenWhenParsed) {
  corvane::testing::log_capture log;
  const isong_ptr song = song_of("section s { wait 1; } section s { wait 2; } section s;");
  ASSERT_EQ(song->instructions.size(), 3u);
  EXPECT_EQ(song->instructions[0].param, 1);
  EXPECT_EQ(song->instructions[1].param, 2);
  EXPECT_EQ(song->instructions[2].param, 2);
}

// An alias for an unknown clip puts an empty handle under both names, so a lookup finds the key
// but no clip.
TEST(IsongParser, AliasesShareTheTargetsHandle) {
  const clip_ptr b = testing::constant_clip(2, 1);
  const isong_ptr song = song_of("alias a = b; alias c = missing;", {{"b", b}});
  EXPECT_EQ(song->clips.at("a"), b);
  ASSERT_TRUE(song->clips.contains("missing"));
  EXPECT_FALSE(song->clips.at("missing"));
  EXPECT_FALSE(song->clips.at("c"));
}

// The section chain grows fourfold per step, from 2 instructions in a to 524,288 in j. Its
// finished list would hold 699,050 and that of the nested repeat exactly 1,000,000, yet both are
// refused, so more than the finished list is counted.
TEST(IsongParser, RefusesScriptsThatMultiplyBeyondTheLimit) {
  // Each refused quickly, before any huge list is built.
  for (const char* script : {"repeat 2147483647 { wait 1; }", "repeat 1000 { repeat 1000 { wait 1; } }",
                             "section a { wait 1; wait 1; } section b { section a; section a; section a; section a; }"
                             "section c { section b; section b; section b; section b; }"
                             "section d { section c; section c; section c; section c; }"
                             "section e { section d; section d; section d; section d; }"
                             "section f { section e; section e; section e; section e; }"
                             "section g { section f; section f; section f; section f; }"
                             "section h { section g; section g; section g; section g; }"
                             "section i { section h; section h; section h; section h; }"
                             "section j { section i; section i; section i; section i; }"}) {
    const std::optional<std::string> failure = load_failure(script);
    ASSERT_TRUE(failure) << script;
    EXPECT_EQ(*failure, "Too many isong instructions: more than 1000000.");
  }
  EXPECT_EQ(song_of("repeat 500000 { wait 1; }")->instructions.size(), 500000u);
}

// `depth` blocks opened by `opener`, one a line, around one wait.
std::string nested(const std::string& opener, std::size_t depth) {
  std::string script;
  // One opener a line makes the line number equal to the depth, which lets the caller tell at
  // which block parsing stopped.
  for (std::size_t i = 0; i < depth; ++i) script += opener + "\n";
  script += "wait 1;";
  script.append(depth, '}');
  return script;
}

TEST(IsongParser, RefusesBlocksNestedTooDeep) {
  for (const char* opener : {"repeat 1 {", "section a {"}) {
    corvane::testing::log_capture log;  // each section a redefines the last
    // A depth of exactly the limit still loads. Each nested section emits its body into the one
    // around it, so the single wait comes out once.
    EXPECT_EQ(kinds(*song_of(nested(opener, isong_nesting_limit))), "w") << opener;
    // Far past the limit: refused, not a stack overflow.
    for (std::size_t depth : {isong_nesting_limit + 1, std::size_t{40000}}) {
      try {
        song_of(nested(opener, depth));
        ADD_FAILURE() << opener << " " << depth;
      } catch (const parse_error& e) {
        EXPECT_EQ(error_description(e), "Nesting too deep") << opener << " " << depth;
        // At the "{" of the first block too many.
        const int* line = boost::get_error_info<line_info_tag>(e);
        // get_error_info gives null when no line was attached to the exception, so this has to
        // stop the test before the dereference.
        ASSERT_TRUE(line);
        EXPECT_EQ(*line, static_cast<int>(isong_nesting_limit) + 1) << opener;
      }
    }
  }
}

// Only a final, lower-case `.opus` marks a clip, and it is cut off once: `a.opus.opus` becomes
// `a.opus`, while `a.OPUS` gives no stem.
TEST(IsongFolder, ClipStemsOfFolderEntries) {
  const struct {
    const char* entry;
    std::optional<std::string> stem;
  } cases[] = {
      {"drums.opus", "drums"}, {".opus", ""},       {"opus", std::nullopt},
      {"x.op", std::nullopt},  {"isong.txt", std::nullopt}, {"a.opus.opus", "a.opus"},
      {"a.OPUS", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(isong_clip_stem(c.entry), c.stem) << c.entry;
}

// The loader is called with the stem, in the order of the entries; `isong.txt` never reaches it.
TEST(IsongFolder, LoadsOneClipPerOpusEntry) {
  std::vector<std::string> loaded;
  const isong_clip_map clips = isong_folder_clips({"a.opus", "isong.txt", ".opus", "b.opus"}, [&](const qstring& stem) {
    loaded.push_back(stem.str());
    return testing::constant_clip(2, 1);
  });
  EXPECT_EQ(loaded, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(clips.size(), 3u);
  EXPECT_TRUE(clips.at(""));
}

}  // namespace
}  // namespace corvane::audio
