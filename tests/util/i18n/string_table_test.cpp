/*
 * Loads binary message catalogues into a string_table and looks strings up in it. Most tests build
 * the bytes in memory, damage them at chosen offsets where an error is wanted, and hand them to
 * load. The last group has msgfmt write the catalogue instead, so the reader is also checked
 * against a file the helpers did not make. Offsets used below follow from the layout: a 28-byte
 * header, then 8-byte records of length and offset, first for the sources and then for the
 * translations.
 */
#include "util/i18n/string_table.hpp"

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "support/mo_catalogue.hpp"
#include "support/run_program.hpp"
#include "util/bin_istream.hpp"
#include "util/exception.hpp"

namespace corvane {
namespace {

using testing::make_mo_catalogue;
using testing::mo_entries;
using testing::mo_header;

// The stream is destroyed on return, so these tests also rely on the table not needing it after
// construction.
string_table load(const std::string& bytes) {
  bin_istream in(bytes, "test.mo");
  return string_table(qstring("de"), in);
}

// Gives the description of the parse_error thrown, or a marker text when nothing is thrown. Other
// exception types pass through, which is why those cases use EXPECT_THROW directly.
std::string parse_error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const parse_error& e) {
    return error_description(e);
  }
  return "no parse_error";
}

// Strings with an inner zero byte need an explicit length: "file", the zero and "files" make 4 + 1
// + 5 = 10. Literals are split after some escapes because \x takes in every hex digit that
// follows, and the e of "en" would become part of \x9F.
const mo_entries sample = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Open", "\xC3\x96" "ffnen"},
    {"Close", "Schlie\xC3\x9F" "en"},
    {std::string("file\0files", 10), std::string("Datei\0Dateien", 13)},
    {"menu\x04Open", "Men\xC3\xBC \xC3\xB6" "ffnen"},
};

TEST(StringTable, LooksUpTranslationsAndFallsBackToTheKey) {
  const string_table table = load(make_mo_catalogue(sample));
  EXPECT_EQ(table.language(), qstring("de"));
  EXPECT_EQ(table.lookup(qstring("Open")), qstring("\xC3\x96" "ffnen"));
  EXPECT_EQ(table.lookup(qstring("Close"), 7), qstring("Schlie\xC3\x9F" "en"));
  EXPECT_EQ(table.lookup(qstring("Missing")), qstring("Missing"));
  // The header sits under the empty key but is never handed out.
  EXPECT_EQ(table.lookup(qstring()), qstring());
  EXPECT_EQ(table.lookup_text(""), "");
  EXPECT_EQ(table.lookup_text("Open"), "\xC3\x96" "ffnen");
  const std::string missing = "Nowhere";
  // A miss returns a reference to the caller's own key, hence the comparison of addresses. The key
  // must outlive the result, so a temporary would leave it dangling.
  EXPECT_EQ(&table.lookup_text(missing), &missing);
}

TEST(StringTable, PluralAndContextEntriesNeverMatchAPlainKey) {
  const string_table table = load(make_mo_catalogue(sample));
  EXPECT_EQ(table.lookup(qstring("file")), qstring("file"));
  EXPECT_EQ(table.lookup(qstring("files")), qstring("files"));
  EXPECT_EQ(table.lookup(qstring("menu")), qstring("menu"));
  // Such entries are stored under their full bytes, so the whole key finds them and both plural
  // forms come back as one string.
  EXPECT_EQ(table.lookup(qstring(std::string("file\0files", 10))), qstring(std::string("Datei\0Dateien", 13)));
}

TEST(StringTable, BothByteOrdersLoadTheSameTable) {
  const string_table little = load(make_mo_catalogue(sample, false));
  const string_table big = load(make_mo_catalogue(sample, true));
  for (const auto& [source, target] : sample)
    EXPECT_EQ(big.lookup(qstring(source)), little.lookup(qstring(source))) << source;
  // If both tables were empty, every lookup above would return its key and the loop would still
  // pass; this line rules that out.
  EXPECT_EQ(big.lookup(qstring("Open")), qstring("\xC3\x96" "ffnen"));
}

TEST(StringTable, ALaterDuplicateWins) {
  const string_table table = load(make_mo_catalogue({{"Yes", "Ja"}, {"Yes", "Jawohl"}}));
  EXPECT_EQ(table.lookup(qstring("Yes")), qstring("Jawohl"));
}

TEST(StringTable, UnknownMagicOrRevisionIsLoggedAndLeavesTheTableEmpty) {
  struct case_t {
    std::string bytes;
    std::string line;
  };
  std::string zero_magic(4, '\0');
  zero_magic += make_mo_catalogue({{"Yes", "Ja"}}).substr(4);
  // The big-endian case must also report 1: read in the wrong byte order, the version would be
  // 16777216.
  const std::vector<case_t> cases = {
      {zero_magic, "String table missing magic number."},
      {make_mo_catalogue({{"Yes", "Ja"}}, false, 1), "Unsupported string table version number: 1"},
      {make_mo_catalogue({{"Yes", "Ja"}}, true, 1), "Unsupported string table version number: 1"},
  };
  for (const case_t& c : cases) {
    // The capture must exist before load, because the line is logged while the table is being
    // built.
    testing::log_capture capture;
    const string_table table = load(c.bytes);
    EXPECT_EQ(table.lookup(qstring("Yes")), qstring("Yes")) << c.line;
    EXPECT_TRUE(capture.contains(4, c.line)) << c.line;
  }
}

TEST(StringTable, TruncatedOrInconsistentCataloguesThrow) {
  EXPECT_EQ(parse_error_of([] { load("\xde\x12\x04"); }), "Read past end of stream.");
  // Eighteen bytes end in the middle of the header's last table offset, which occupies bytes 16 to
  // 19.
  EXPECT_EQ(parse_error_of([] { load(mo_header(0, 28, 28).substr(0, 18)); }), "Read past end of stream.");
  // The seeks are made even with no entries.
  EXPECT_NO_THROW(load(mo_header(0, 28, 28)));
  // The data is 28 bytes long, so a seek to 28 reaches the very end and is allowed, while 29 is
  // one too far.
  EXPECT_EQ(parse_error_of([] { load(mo_header(0, 29, 28)); }), "Seek past end of stream.");
  EXPECT_EQ(parse_error_of([] { load(mo_header(0, 28, 1000)); }), "Seek past end of stream.");
  // A count the file cannot hold fails before its tables are allocated.
  EXPECT_EQ(parse_error_of([] { load(mo_header(0x7FFFFFF, 28, 28)); }), "Read past end of stream.");
  // One entry more than above changes the kind of error, and parse_error_of would not catch this
  // one.
  EXPECT_THROW(load(mo_header(0x8000000, 28, 28)), std::length_error);

  std::string bad_offset = make_mo_catalogue({{"Yes", "Ja"}});
  // Byte 28 holds the only source's length and byte 32 its offset, which becomes 65535, far past
  // the end. A bad start throws, whereas a length that is too long is cut short in the next test.
  bad_offset.replace(28 + 4, 4, std::string("\xff\xff\x00\x00", 4));
  EXPECT_THROW(load(bad_offset), std::out_of_range);
}

TEST(StringTable, ALengthRunningPastTheEndIsCutShort) {
  std::string bytes = make_mo_catalogue({{"Yes", "Ja"}});
  bytes.replace(36, 4, std::string("\xff\x00\x00\x00", 4));  // translation length 255
  bytes.pop_back();  // and no final zero byte
  // With the zero byte gone, "Ja" ends the file, so cutting 255 bytes at the end leaves just those
  // two.
  EXPECT_EQ(load(bytes).lookup(qstring("Yes")), qstring("Ja"));
}

// A catalogue of `count` entries over one text of `text_size` bytes: source
// i starts at byte i of the text, and every translation is the whole text.
std::string overlapping_catalogue(std::uint32_t count, std::uint32_t text_size, std::uint32_t source_length) {
  // Each entry has two 8-byte records, so with 26 entries the text starts at 28 + 416 = 444.
  const std::uint32_t text_at = 28 + 16 * count;
  std::string tables;
  for (std::uint32_t i = 0; i < count; ++i) {
    testing::put_u32(tables, source_length, false);
    testing::put_u32(tables, text_at + i, false);
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    testing::put_u32(tables, text_size, false);
    testing::put_u32(tables, text_at, false);
  }
  std::string text;
  // The letters repeat after z, so one-byte sources are distinct for up to 26 entries; a 27th
  // would be a second "a".
  for (std::uint32_t i = 0; i < text_size; ++i) text += static_cast<char>('a' + i % 26);
  return mo_header(count, 28, 28 + 8 * count) + tables + text;
}

// In the refused case the sources, cut at the end of the file, would be 4,000 down to 2,001 bytes
// long: about 6 million bytes from a file of 36,028. The accepted case shows that translations may
// share text, with 26 times 4,000 bytes drawn from a file of 4,444.
TEST(StringTable, OverlappingStringsMayNotHoldMoreThanTheFile) {
  // Sources of one byte each, translations all one shared stretch: loads.
  const string_table shared = load(overlapping_catalogue(26, 4000, 1));
  EXPECT_EQ(shared.lookup(qstring("c")).str().size(), 4000u);
  // Each source runs to the end of the file: refused, not copied 2,000 times.
  EXPECT_EQ(parse_error_of([] { load(overlapping_catalogue(2000, 4000, 0xffffffff)); }),
            "Read past end of stream.");
}

TEST(StringTable, DefaultTableHasNoLanguageAndNoTranslations) {
  const string_table table;
  EXPECT_TRUE(table.language().empty());
  EXPECT_EQ(table.lookup(qstring("Open")), qstring("Open"));
}

// A catalogue made by GNU msgfmt, in both of its byte orders.
class MsgfmtCatalogue : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // A random name keeps test processes running at the same time from overwriting each other's
    // de.po and de.mo.
    dir = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("mo-%%%%-%%%%");
    boost::filesystem::create_directories(dir);
  }
  void TearDown() override { boost::filesystem::remove_all(dir); }

  std::string compile(const std::string& po_text, const std::string& endianness) {
    const std::string po = (dir / "de.po").string();
    const std::string mo = (dir / "de.mo").string();
    // The temporary stream closes at the end of this statement, so the text is on file before
    // msgfmt opens it.
    std::ofstream(po, std::ios::binary) << po_text;
    const int status = testing::run_program(
        {"msgfmt", "--endianness=" + endianness, "-o", mo, po}, "/dev/null", (dir / "out.txt").string());
    // ASSERT macros need a void function, so a failure is only recorded here. If no de.mo was
    // written, the result is empty and the caller's ASSERT_FALSE stops the test.
    EXPECT_EQ(status, 0) << "msgfmt failed";
    std::ifstream in(mo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  boost::filesystem::path dir;
};

TEST_P(MsgfmtCatalogue, ReadsEveryPlainEntry) {
  const std::string mo = compile(R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgid "Open"
msgstr "Öffnen"

msgid "Save %1 files"
msgstr "%1 Dateien speichern"

msgctxt "menu"
msgid "Close"
msgstr "Schließen"

msgid "file"
msgid_plural "files"
msgstr[0] "Datei"
msgstr[1] "Dateien"
)",
                                 GetParam());
  ASSERT_FALSE(mo.empty());
  const string_table table = load(mo);
  EXPECT_EQ(table.lookup(qstring("Open")), qstring("\xC3\x96" "ffnen"));
  EXPECT_EQ(table.lookup(qstring("Save %1 files")), qstring("%1 Dateien speichern"));
  // "Close" exists only in the context "menu", which msgfmt stores as the context, a \x04 byte and
  // the key, so the plain key falls back to itself.
  EXPECT_EQ(table.lookup(qstring("Close")), qstring("Close"));
  EXPECT_EQ(table.lookup(qstring("file")), qstring("file"));
  EXPECT_EQ(table.lookup(qstring(std::string("menu\x04" "Close"))), qstring("Schlie\xC3\x9F" "en"));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, MsgfmtCatalogue, ::testing::Values("little", "big"));

}  // namespace
}  // namespace corvane
