// Contact between objects: their pixel collision octagons, rectangles with
// corner_cut pixels cut off each corner at 45 degrees.
#pragma once

namespace corvane::vantrel {

class entity;

// True when the octagons share area: every one of their eight pairs of
// support lines overlaps strictly, so touching edges do not count. The
// horizontal test, which asks only a's left and width and b's left, comes
// first.
bool overlaps(const entity& a, const entity& b);

}  // namespace corvane::vantrel
