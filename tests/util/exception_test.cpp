/*
 * Throws exceptions of the corvane family, standard ones and other types, and checks how they are
 * reported and described. report_current_exception takes no argument but looks at the exception in
 * flight, so the tests call it inside a catch block. Its result tells whether the exception was
 * reported, and the text goes to the registered loggers, which the tests replace or capture. The
 * family tests read the same facts from the object instead, through its tags, what() and
 * diagnostic_text.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <utf8.h>

#include "support/fixed_log_clock.hpp"
#include "support/log_capture.hpp"
#include "support/stderr_capture.hpp"
#include "util/exception.hpp"

namespace corvane {
namespace {

// Belongs to the family without deriving from error, and adds no text of its own, so its what()
// without a description is that of the base, "corvane::exception".
struct not_an_error : exception {};

TEST(ReportCurrentException, ClassifiesTheExceptionInFlight) {
  struct Case {
    const char* name;
    // A function that throws, rather than a stored exception, lets one table hold family members,
    // standard exceptions and an int, and lets BOOST_THROW_EXCEPTION record this file as the place
    // of the throw.
    std::function<void()> raise;
    bool reported;
    // Exact text of the one level-4 line, or "" when `parts` decide.
    std::string exact;
    std::vector<std::string> parts;
  };
  // Only the throws through BOOST_THROW_EXCEPTION can name exception_test.cpp. A plain throw
  // carries no location, so its line is just the what() text, and an int has not even that and
  // gets a placeholder.
  const Case cases[] = {
      {"quit", [] { BOOST_THROW_EXCEPTION(quit_exception()); }, false, "", {}},
      {"error with tags",
       [] { BOOST_THROW_EXCEPTION(data_error("Illegal base64 character") << file_name_info_tag("a.txt")); },
       true,
       "",
       {"Illegal base64 character", "corvane::data_error", "exception_test.cpp", "error_description_info_tag",
        "file_name_info_tag", "a.txt"}},
      {"parse error",
       [] { BOOST_THROW_EXCEPTION(parse_error("m.txt", 3, 7, "Unexpected word")); },
       true,
       "",
       {"corvane::parse_error", "m.txt", "line_info_tag", "column_info_tag", "Unexpected word"}},
      {"file not found",
       [] { BOOST_THROW_EXCEPTION(file_not_found("maps/x.map")); },
       true,
       "",
       {"file not found", "maps/x.map"}},
      {"family member that is not an error",
       [] { BOOST_THROW_EXCEPTION(not_an_error() << error_description_info_tag("odd")); },
       true,
       "",
       {"not_an_error", "odd", "exception_test.cpp"}},
      {"standard exception through boost",
       [] { BOOST_THROW_EXCEPTION(std::runtime_error("x")); },
       true,
       "",
       {"std::runtime_error", "x", "exception_test.cpp"}},
      {"plain standard exception", [] { throw std::runtime_error("x"); }, true, "x", {}},
      {"utf8 exception", [] { throw utf8::invalid_utf8(uint8_t{0x80}); }, true, "Invalid UTF-8", {}},
      {"int", [] { throw 42; }, true, "<unknown exception>", {}},
  };
  // A fixed time makes the start of each line predictable, so the prefix can be compared exactly.
  testing::fixed_log_clock clock;
  testing::stderr_capture console;
  for (const Case& c : cases) {
    // A new capture for each case, so the count of one line below does not include the lines of
    // earlier cases.
    testing::log_capture sink;
    // Starts as the opposite of what is expected, so a case whose raise does not throw fails the
    // comparison instead of passing by chance.
    bool reported = !c.reported;
    try {
      c.raise();
    } catch (...) {
      reported = report_current_exception();
    }
    EXPECT_EQ(reported, c.reported) << c.name;
    if (!c.reported) {
      EXPECT_TRUE(sink.lines_from().empty()) << c.name;
      continue;
    }
    // ASSERT leaves the test here, because the element [0] read below would not exist in an empty
    // result.
    ASSERT_EQ(sink.lines_from().size(), 1u) << c.name;
    const std::string prefix = std::string("[") + testing::fixed_log_clock::stamp_text + " err] ";
    const std::string line = sink.lines_from()[0];
    ASSERT_EQ(line.substr(0, prefix.size()), prefix) << c.name;
    if (!c.exact.empty()) {
      EXPECT_EQ(line, prefix + c.exact + "\n") << c.name;
    }
    for (const std::string& part : c.parts) EXPECT_NE(line.find(part), std::string::npos) << c.name << ": " << part;
  }
}

TEST(ReportCurrentException, AFailingLogLeavesTheReporter) {
  // Registers itself as a logger for its own lifetime and unregisters in the destructor, so later
  // tests do not log into a dead object. It throws a logic_error, a type that none of the reported
  // exceptions has, so the checks can tell the sink's failure from the exception being reported.
  struct throwing_sink : logger {
    throwing_sink() { set_registered(true); }
    ~throwing_sink() override { set_registered(false); }
    void write(int, const std::string&) override { throw std::logic_error("sink failed"); }
  } sink;
  testing::stderr_capture console;
  // A failure inside report_current_exception leaves this lambda from within the handler and
  // reaches the caller. The final false is returned only when raise did not throw.
  const auto report = [](std::function<void()> raise) {
    try {
      raise();
    } catch (...) {
      return report_current_exception();
    }
    return false;
  };
  // A corvane::error is logged through exception::log, which swallows the failure.
  EXPECT_TRUE(report([] { BOOST_THROW_EXCEPTION(error("e")); }));
  // Exceptions outside the family take a path that does not swallow, so whoever reports them has
  // to expect the logger's own exception.
  EXPECT_THROW(report([] { throw std::runtime_error("x"); }), std::logic_error);
  EXPECT_THROW(report([] { throw 1; }), std::logic_error);
}

TEST(ExceptionFamily, ConstructorsAttachTheirTags) {
  // The form with one number stores it as a position in the stream, while the form with two
  // numbers, used in the tables, stores line and column.
  const parse_error positioned("data.bin", 12, "Read past end of stream.");
  EXPECT_EQ(*boost::get_error_info<file_name_info_tag>(positioned), "data.bin");
  EXPECT_EQ(*boost::get_error_info<stream_pos_info_tag>(positioned), 12);
  EXPECT_EQ(error_description(positioned), "Read past end of stream.");
  // get_error_info gives a null pointer for a tag that is not attached, so code that dereferences
  // it must know the tag is there.
  EXPECT_EQ(boost::get_error_info<line_info_tag>(positioned), nullptr);

  const file_not_found missing("a/b.txt");
  EXPECT_STREQ(missing.what(), "file not found");
  // The fixed what() text is not stored as a description, and the name of the file is found only
  // in the diagnostic text.
  EXPECT_EQ(error_description(missing), "");
  EXPECT_NE(missing.diagnostic_text().find("a/b.txt"), std::string::npos);
}

// Whoever reports through std::exception alone (a test framework, a
// handler of the standard library) still learns what failed.
TEST(ExceptionFamily, WhatSaysWhatFailed) {
  struct Case {
    std::function<void()> raise;
    const char* what;
  };
  // A description, where there is one, wins over the class name. file_not_found keeps its fixed
  // text and leaves the file's name to the tags.
  const Case cases[] = {
      {[] { BOOST_THROW_EXCEPTION(error("Could not open the window")); }, "Could not open the window"},
      {[] { BOOST_THROW_EXCEPTION(data_error("Invalid sha512 checksum on file a")); },
       "Invalid sha512 checksum on file a"},
      {[] { BOOST_THROW_EXCEPTION(parse_error("m.txt", 3, 7, "Unexpected word")); }, "Unexpected word"},
      {[] { BOOST_THROW_EXCEPTION(serialization_error("invalid class id")); }, "invalid class id"},
      {[] { BOOST_THROW_EXCEPTION(not_an_error() << error_description_info_tag("odd")); }, "odd"},
      {[] { BOOST_THROW_EXCEPTION(file_not_found("maps/x.map")); }, "file not found"},
      // Without a description the class names the kind of failure.
      {[] { BOOST_THROW_EXCEPTION(error()); }, "corvane::error"},
      {[] { BOOST_THROW_EXCEPTION(data_error()); }, "corvane::data_error"},
      {[] { BOOST_THROW_EXCEPTION(serialization_error()); }, "corvane::serialization_error"},
      {[] { BOOST_THROW_EXCEPTION(quit_exception()); }, "corvane::quit_exception"},
      {[] { BOOST_THROW_EXCEPTION(not_an_error()); }, "corvane::exception"},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << c.what;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.what);
      // BOOST_THROW_EXCEPTION may throw a type derived from the one given, so the family is looked
      // for with a cast from std::exception rather than by exact type.
      const auto* family = dynamic_cast<const exception*>(&e);
      ASSERT_NE(family, nullptr) << c.what;
      EXPECT_NE(family->diagnostic_text().find(std::string("std::exception::what: ") + c.what), std::string::npos)
          << family->diagnostic_text();
    }
  }
}

}  // namespace
}  // namespace corvane
