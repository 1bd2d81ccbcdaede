// The touch questions on an octagon the caller already has: the walk and
// the fall test ask several of one box and read its shape only once.
#pragma once

#include "game/world/tile_edges.hpp"

namespace corvane::vantrel {

// Whether an edge in the region lies exactly on the line of the side
// facing rule (0 to 7) of o, the asker's octagon.
bool touches(const scan_asker& asker, int rule, const fine_octagon& o, const scan_region& region);
// Whether something carries the flat bottom of o, the asker's octagon.
bool supported_at(const scan_asker& asker, const fine_octagon& o);

}  // namespace corvane::vantrel
