/*
 * Checks xz compression and decompression against each other, against damaged input and against
 * the xz command-line tool. Inputs come from generators with fixed seeds, one giving repetitive
 * text and one giving noise, so a failure can be repeated. The tool tests pass data through files
 * in a temporary folder that lives for one test, and are skipped when xz cannot be run.
 */
#include "util/lzma.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <fstream>
#include <random>

#include "support/run_program.hpp"
#include "util/exception.hpp"

namespace corvane {
namespace {

// Words drawn from a small list compress well. The loop overshoots by up to one word, and resize
// then cuts the text to the exact size.
std::string text_like(std::size_t size) {
  static const char* const words[] = {"lantern ", "moss ", "river ", "stone ", "ember\n", "door "};
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < size) text += words[rng() % 6];
  text.resize(size);
  return text;
}

// Noise barely compresses, so the packed form is about as long as the input; the cast keeps the
// low byte of each number.
std::string random_bytes(std::size_t size) {
  std::mt19937 rng(11);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// Returns the error's description, or a fixed text when nothing was thrown. Exceptions of other
// types pass through and fail the calling test.
std::string decode_failure(const std::string& input) {
  try {
    lzma_decompress(input);
  } catch (const data_error& e) {
    return error_description(e);
  }
  return "no data_error";
}

TEST(Lzma, RoundTripsAcrossBufferSizes) {
  // Includes empty input and the sizes just below, at and just above 1024.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1023}, std::size_t{1024},
                           std::size_t{1025}, std::size_t{100000}}) {
    const std::string text = text_like(size);
    EXPECT_EQ(lzma_decompress(lzma_compress(text)), text) << size;
  }
  const std::string noise = random_bytes(5000);
  // Starts non-empty to show that the call replaces the old content instead of appending to it.
  std::string out = "stale";
  lzma_decompress(lzma_compress(noise), out);
  EXPECT_EQ(out, noise);
}

TEST(Lzma, ConcatenatedStreamsDecodeToTheJoinedContent) {
  // The empty stream in the middle adds nothing and must not end the decoding early.
  EXPECT_EQ(lzma_decompress(lzma_compress("first ") + lzma_compress("") + lzma_compress("second")),
            "first second");
}

TEST(Lzma, BadInputRaisesDataErrors) {
  const std::string packed = lzma_compress(text_like(3000));
  struct Case {
    const char* what;
    std::string input;
    const char* description;
  };
  // The cut input starts out valid and fails only at its end, like the empty one, so both count as
  // truncated. Random bytes lack the .xz signature and are refused as a foreign format.
  const Case cases[] = {
      {"empty", "", "Compressed file is truncated or otherwise corrupt"},
      {"cut by one byte", packed.substr(0, packed.size() - 1),
       "Compressed file is truncated or otherwise corrupt"},
      {"random bytes", random_bytes(2000), "The input is not in the .xz format"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_failure(c.input), c.description) << c.what;

  std::string corrupt = packed;
  // XOR with a non-zero value always changes the byte. Only the exception type is checked, as the
  // description may depend on which part of the stream is hit.
  corrupt[packed.size() / 2] = static_cast<char>(corrupt[packed.size() / 2] ^ 0x55);
  EXPECT_THROW(lzma_decompress(corrupt), data_error);
}

class LzmaCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each "%" becomes a random hexadecimal digit, so test runs side by side do not share a
    // folder.
    dir = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("lzma-%%%%-%%%%");
    boost::filesystem::create_directories(dir);
  }
  void TearDown() override { boost::filesystem::remove_all(dir); }

  // Runs xz with `args` on `input`; its exit status, -1 when it cannot run.
  int run_xz(const std::vector<std::string>& args, const std::string& input, std::string& output) {
    const std::string in_file = (dir / "in").string();
    const std::string out_file = (dir / "out").string();
    // The temporary stream is closed at the end of this statement, so the input is fully on disk
    // before xz starts.
    std::ofstream(in_file, std::ios::binary) << input;
    std::vector<std::string> argv{"xz"};
    argv.insert(argv.end(), args.begin(), args.end());
    const int status = testing::run_program(argv, in_file, out_file);
    std::ifstream result(out_file, std::ios::binary);
    output.assign(std::istreambuf_iterator<char>(result), {});
    return status;
  }

  boost::filesystem::path dir;
};

TEST_F(LzmaCommandLine, AgreesWithTheXzToolBothWays) {
  const std::string text = text_like(70000);
  std::string from_tool;
  // Uses a preset and a check type named here, so the decoder has to accept a stream with settings
  // chosen outside lzma_compress.
  const int status = run_xz({"-3", "--check=crc64", "-c"}, text, from_tool);
  if (status == -1) GTEST_SKIP() << "xz is not available";
  ASSERT_EQ(status, 0);
  EXPECT_EQ(lzma_decompress(from_tool), text);

  std::string decoded_by_tool;
  ASSERT_EQ(run_xz({"-d", "-c"}, lzma_compress(text), decoded_by_tool), 0);
  EXPECT_EQ(decoded_by_tool, text);
}

}  // namespace
}  // namespace corvane
