/*
 * Compares each supported set of pixel kernels with a plain per-pixel model. A kernel works on
 * whole blocks from the start of a run and returns how many pixels it handled, leaving the tail to
 * its caller. For each operation the tests draw random planes, compute the model's answer for all
 * of them, run the kernel on a copy and check the handled prefix and everything around it. Run
 * length, start offset and block pattern vary so that tails and block shortcuts are reached.
 */
#include "quorvellis/pixel_kernels.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixel_reference.hpp"
#include "random_pixels.hpp"

namespace corvane::quorvellis {
namespace {

using testing::random_pixels;

// 67 is 8 * 8 + 3, so the longest run has eight of the widest blocks and a tail of three.
constexpr int max_run = 67;
// Wider than any set's block, so that a kernel must handle all but a tail.
constexpr int widest_block = 8;
// Extra pixels in each plane. They let a run start at different offsets and leave room in which a
// write outside the run is noticed.
constexpr int slack = 4;

// Sources and light that reach every block decision: mixed blocks, and
// whole blocks of fully transparent or opaque pixels, of no light or of
// white light.
enum class pattern { mixed, transparent, opaque, dark, white };

struct pattern_case {
  const char* name;
  pattern source;
  pattern light;
};

const pattern_case patterns[] = {
    {"mixed", pattern::mixed, pattern::mixed},
    {"transparent source", pattern::transparent, pattern::mixed},
    {"opaque source", pattern::opaque, pattern::mixed},
    {"no light", pattern::mixed, pattern::dark},
    {"white light", pattern::mixed, pattern::white},
    {"opaque under white light", pattern::opaque, pattern::white},
};

// The top byte is transparency: 0xff is fully transparent and 0 is opaque. The other bytes stay
// random even in transparent pixels, so a kernel that tests for a zero colour instead of the top
// byte gives wrong results.
color source_pixel(random_pixels& random, pattern p) {
  switch (p) {
    case pattern::transparent: return 0xff000000 | (random.colour() & 0x00ffffff);
    case pattern::opaque: return random.colour() & 0x00ffffff;
    default: return random.colour();
  }
}

// The fixed light values keep the top byte at zero.
color light_pixel(random_pixels& random, pattern p) {
  switch (p) {
    case pattern::dark: return 0;
    case pattern::white: return 0x00ffffff;
    default: return random.light();
  }
}

// Calls make once per pixel in order, so the sequence of calls decides which random values each
// plane receives.
std::vector<color> pixels(int n, auto make) {
  std::vector<color> v(static_cast<std::size_t>(n));
  for (color& p : v) p = make();
  return v;
}

// The kernel must leave fewer pixels than a block to the caller, give the
// model's result on those it handled and touch nothing else.
void expect_handled_prefix(const std::vector<color>& before, const std::vector<color>& after,
                           const std::vector<color>& expected, int start, int count, std::ptrdiff_t handled,
                           const std::string& where) {
  // A failed assertion leaves only this helper; the calling test goes on with its next case.
  ASSERT_GE(handled, 0) << where;
  ASSERT_LE(handled, count) << where;
  ASSERT_LT(count - handled, widest_block) << where;
  for (std::size_t x = 0; x < after.size(); ++x) {
    // Pixels before the start, in the unhandled tail and after the run must all keep their old
    // value. With start 2 and 8 handled, only indices 2 to 9 may change.
    const bool inside = x >= std::size_t(start) && x < std::size_t(start + handled);
    ASSERT_EQ(after[x], inside ? expected[x] : before[x]) << where << ", pixel " << x;
  }
}

// The list runs from the baseline to the widest set, and the selected set must be its last entry.
// Addresses are compared, so an equal copy of a set would not pass.
TEST(PixelKernels, BaselineIsAlwaysSupportedAndTheWidestIsUsed) {
  const auto sets = supported_kernel_sets();
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.front(), &sse2_kernel_set);
  EXPECT_EQ(&pixel_kernels(), sets.back());
}

TEST(PixelKernels, EverySupportedSetEqualsTheModel) {
  for (const pixel_kernel_set* set : supported_kernel_sets()) {
    // Seeding again for each set gives them all the same inputs, so a failure in just one set
    // points to that set.
    random_pixels random(11);
    for (std::size_t k = 0; k < pixel_op_count; ++k) {
      const auto op = static_cast<pixel_op>(k);
      // A null entry is how a set says that an operation has no such kernel. It must agree with
      // the general predicate, so no set may drop a form by itself.
      ASSERT_EQ(set->row[k] != nullptr, has_row_form(op)) << set->name << " row " << k;
      ASSERT_EQ(set->solid[k] != nullptr, has_solid_form(op)) << set->name << " solid " << k;
      if (!set->row[k] && !set->solid[k]) continue;
      for (const pattern_case& c : patterns)
        for (int count = 0; count <= max_run; ++count) {
          const int start = random.below(slack);
          const int size = max_run + slack;
          const bool light_plane = writes_light_plane(op);
          // Operations that write the light plane get light values as their destination, the kind
          // of input they meet in use.
          const std::vector<color> dst =
              pixels(size, [&] { return light_plane ? random.light() : random.colour(); });
          const std::vector<color> light = pixels(size, [&] { return light_pixel(random, c.light); });
          const std::vector<color> unlit = pixels(size, [&] { return source_pixel(random, c.source); });
          // A pair's sources share their transparency now and then, as they do when drawn.
          std::vector<color> lit = pixels(size, [&] { return source_pixel(random, c.source); });
          // Odd counts give both sources the same top byte and keep their colours apart, which
          // reaches paths that depend on equal transparency.
          if (count % 2)
            for (std::size_t x = 0; x < lit.size(); ++x) lit[x] = (lit[x] & 0x00ffffff) | (unlit[x] & 0xff000000);
          const std::string where =
              std::string(set->name) + " operation " + std::to_string(k) + ", " + c.name + ", count " +
              std::to_string(count);

          if (set->row[k]) {
            std::vector<color> expected = dst, after = dst;
            // The model covers the whole plane because the number of handled pixels is not known
            // yet; the check picks out the part that counts.
            for (std::size_t x = 0; x < dst.size(); ++x)
              expected[x] = reference::pixel(op, dst[x], light[x], unlit[x], lit[x]);
            const std::ptrdiff_t handled =
                set->row[k](after.data() + start, light.data() + start, unlit.data() + start, lit.data() + start,
                            count);
            expect_handled_prefix(dst, after, expected, start, count, handled, "row of " + where);
          }
          if (set->solid[k]) {
            // Taken from the unlit plane, so it follows the source pattern and is fully
            // transparent or opaque in those cases. The model gets it as both sources because a
            // solid kernel takes a single colour.
            const color colour = unlit[0];
            std::vector<color> expected = dst, after = dst;
            for (std::size_t x = 0; x < dst.size(); ++x)
              expected[x] = reference::pixel(op, dst[x], light[x], colour, colour);
            const std::ptrdiff_t handled = set->solid[k](after.data() + start, colour, count);
            expect_handled_prefix(dst, after, expected, start, count, handled, "solid of " + where);
          }
        }
    }
  }
}

}  // namespace
}  // namespace corvane::quorvellis
