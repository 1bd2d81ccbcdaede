// Contact between objects: their pixel collision octagons, rectangles with
// corner_cut pixels cut off each corner at 45 degrees.
#pragma once

namespace corvane::vantrel {

class entity;

// True when the octagons share area: every one of their eight pairs of
// support lines overlaps strictly, so touching edges do not count. The
// rectangles are the ones the area queries meet the objects by; the cuts
// are asked only of rectangles that overlap.
bool overlaps(const entity& a, const entity& b);

}  // namespace corvane::vantrel
