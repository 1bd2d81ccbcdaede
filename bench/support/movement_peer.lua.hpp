// The collision probes and the moves written in Lua 5.4, the peer of the
// benchmarks over the game's movement: the same edges, scan order, contact
// rules and bucket grid for the area queries as the game's code, so the two
// agree on every path. Cells are strings of shape and flag bytes read with
// string.byte, objects are tables with x, y (1/8 pixel), w, h, hx, hy (the
// hot spot), cut and solid, in pixels. The chunk leaves its functions in
// the global table "movement"; a client chunk copies them into locals. As
// the game's queries fill a list they keep, the peer's reuse their tables
// (an answer holds until the next query of its kind) and its probes their
// handlers, so neither allocates per probe or per query.
// Level edges are left out: the peers' maps are walled all round.
#pragma once

namespace corvane::bench {

// Works out whether and how far a box with cut corners can move past map cell edges and filed
// objects. A probe such as free_distance puts the box and its rule in shared locals, then scan
// hands edges to a handler that writes presult. In a sweep presult starts at the asked distance,
// say 24, and drops to the nearest contact, ending the scan at 0. move applies the result through
// set_position, which refiles an object whose grid cells changed. Call set_map first: a 0 by 0 map
// yields no cell edges. Changing x, y or solid directly on a filed object leaves it in stale
// buckets.
inline constexpr const char* movement_peer_lua = R"lua(
local byte = string.byte
local max, min = math.max, math.min
local DX = {[0] = 0, 1, 1, 1, 0, -1, -1, -1}
local DY = {[0] = -1, -1, 0, 1, 1, 1, 0, -1}
local shapes, cell_flags, MW, MH = "", "", 0, 0

-- The map: shape bytes, flag bytes (or nil for none), row by row.
local function set_map(s, w, h, f) shapes, MW, MH, cell_flags = s, w, h, f or string.rep("\0", #s) end

-- The objects the area queries see, filed in a grid of 512-unit cells;
-- ids grow in the order they are added, which is the answers' order. Each
-- cell keeps its solid objects apart from the others, as the game's index
-- does: a scan for a mover that is not solid reads only the solid ones.
local grid = {}
local stamp = 0
local next_id = 0

local function box(e)
  local l, t = e.x - 8 * e.hx, e.y - 8 * e.hy
  return l, t, l + 8 * e.w, t + 8 * e.h, 8 * e.cut
end

local function cell_key(cx, cy) return cx * 1048576 + cy end

local function file(e, on)
  local l, t, r, b = box(e)
  local cx0, cy0, cx1, cy1 = l // 512, t // 512, (r - 1) // 512, (b - 1) // 512
  if on then e.cx0, e.cy0, e.cx1, e.cy1 = cx0, cy0, cx1, cy1 end
  for cy = e.cy0, e.cy1 do
    for cx = e.cx0, e.cx1 do
      local k = cell_key(cx, cy)
      local bucket = grid[k]
      if not bucket then bucket = {solid = {}, other = {}}; grid[k] = bucket end
      local list = e.solid and bucket.solid or bucket.other
      if on then
        list[#list + 1] = e
      else
        for i = 1, #list do
          if list[i] == e then list[i] = list[#list]; list[#list] = nil; break end
        end
      end
    end
  end
end

local function add(e)
  next_id = next_id + 1
  e.id, e.stamp = next_id, 0
  file(e, true)
  return e
end

local function remove(e)
  file(e, false)
  e.id = nil
end

local function set_position(e, x, y)
  e.x, e.y = x, y
  if not e.id then return end
  local l, t, r, b = box(e)
  if l // 512 ~= e.cx0 or t // 512 ~= e.cy0 or (r - 1) // 512 ~= e.cx1 or (b - 1) // 512 ~= e.cy1 then
    file(e, false)
    file(e, true)
  end
end

local by_id = function(a, b) return a.id < b.id end

local function meet(list, met, x0, y0, x1, y1)
  for i = 1, #list do
    local e = list[i]
    if e.stamp ~= stamp and not e.dead then
      e.stamp = stamp
      local l, t, r, b = box(e)
      if l < x1 and x0 < r and t < y1 and y0 < b then met[#met + 1] = e end
    end
  end
end

-- Emptied, not made anew, by each query.
local met = {}

local function clear(list, from)
  for i = #list, from, -1 do list[i] = nil end
end

-- Only the solid objects when solid_only.
local function objects_in(x0, y0, x1, y1, solid_only)
  stamp = stamp + 1
  clear(met, 1)
  for cy = y0 // 512, (y1 - 1) // 512 do
    for cx = x0 // 512, (x1 - 1) // 512 do
      local bucket = grid[cell_key(cx, cy)]
      if bucket then
        meet(bucket.solid, met, x0, y0, x1, y1)
        if not solid_only then meet(bucket.other, met, x0, y0, x1, y1) end
      end
    end
  end
  table.sort(met, by_id)
  return met
end

local function cell_edge(bit, col, row)
  local x, y = col * 256, row * 256
  if bit == 1 then return x + 256, y, 6
  elseif bit == 2 then return x, y, 4
  elseif bit == 4 then return x, y + 256, 2
  elseif bit == 8 then return x + 256, y + 256, 0
  elseif bit == 16 then return x + 256, y, 5
  elseif bit == 32 then return x + 256, y + 256, 7
  elseif bit == 64 then return x, y, 3
  else return x, y + 256, 1 end
end

-- Sides: 1 top, 2 right, 4 bottom, 8 left. The handler returns true to stop.
local function scan(e, x0, y0, x1, y1, bits, sides, handler)
  if x0 >= x1 or y0 >= y1 then return end
  if bits ~= 0 then
    local row0, row1 = max(0, y0 // 256), min(MH, (y1 + 255) // 256)
    local col0, col1 = max(0, x0 // 256), min(MW, (x1 + 255) // 256)
    for row = row0, row1 - 1 do
      for col = col0, col1 - 1 do
        local s = byte(shapes, row * MW + col + 1) & bits
        while s ~= 0 do
          local bit = s & -s
          local ex, ey, dir = cell_edge(bit, col, row)
          if handler(ex, ey, dir, 256) then return end
          s = s & (s - 1)
        end
      end
    end
  end
  if sides ~= 0 then
    -- Only objects that block this one: one of the two is solid.
    local met = objects_in(x0, y0, x1, y1, not e.solid)
    for i = 1, #met do
      local o = met[i]
      if o ~= e then
        local l, t, r, b = box(o)
        if sides & 4 ~= 0 and handler(l, b, 2, r - l) then return end
        if sides & 8 ~= 0 and handler(l, t, 4, b - t) then return end
        if sides & 1 ~= 0 and handler(r, t, 6, r - l) then return end
        if sides & 2 ~= 0 and handler(r, b, 0, b - t) then return end
      end
    end
  end
end

local TOUCH_BITS = {[0] = 4, 64, 2, 16, 1, 32, 8, 128}
local TOUCH_SIDES = {[0] = 4, 0, 8, 0, 1, 0, 2, 0}

local function touch_gap(d, l, t, r, b, c, x0, y0, x1, y1)
  if d == 0 then return t - max(y0, y1)
  elseif d == 1 then return min(x0 - y0, x1 - y1) - (r - t - c)
  elseif d == 2 then return min(x0, x1) - r
  elseif d == 3 then return min(x0 + y0, x1 + y1) - (r + b - c)
  elseif d == 4 then return min(y0, y1) - b
  elseif d == 5 then return (l - b + c) - max(x0 - y0, x1 - y1)
  elseif d == 6 then return l - max(x0, x1)
  else return (l + t + c) - max(x0 + y0, x1 + y1) end
end

-- The probes' handlers read the probe's box and rule from these, set
-- before each scan (no handler starts another).
local pl, pt, pr, pb, pc, prule, pfrom, pto, presult = 0, 0, 0, 0, 0, 0, 0, 0, 0

local function touch_handler(ex, ey, dir, len)
  presult = touch_gap(prule, pl, pt, pr, pb, pc, ex, ey, ex + len * DX[dir], ey + len * DY[dir]) == 0
  return presult
end

local function touches(e, rule, x0, y0, x1, y1)
  pl, pt, pr, pb, pc = box(e)
  prule, presult = rule, false
  scan(e, x0, y0, x1, y1, TOUCH_BITS[rule], TOUCH_SIDES[rule], touch_handler)
  return presult
end

local function blocked(e, d)
  local l, t, r, b, c = box(e)
  if d == 0 then return touches(e, d, l + c, t - 1, r - c, t)
  elseif d == 1 then return touches(e, d, r - c, t, r, t + c)
  elseif d == 2 then return touches(e, d, r, t + c, r + 1, b - c)
  elseif d == 3 then return touches(e, d, r - c, b - c, r, b)
  elseif d == 4 then return touches(e, d, l + c, b, r - c, b + 1)
  elseif d == 5 then return touches(e, d, l, b - c, l + c, b)
  elseif d == 6 then return touches(e, d, l - 1, t + c, l, b - c)
  else return touches(e, d, l, t, l + c, t + c) end
end

-- Past the side's start (a positive extent) or its end (negative), walking
-- the outline clockwise; under the flat bottom a positive extent stays under
-- its right end.
local function blocked_beside(e, d, extent)
  if d < 0 or d > 7 then return false end
  if extent == 0 then return true end
  local l, t, r, b, c = box(e)
  local k = extent < 0 and -extent or extent
  if extent > 0 then
    if d == 0 then return touches(e, d, l + c - k, t - 1, l + c, t)
    elseif d == 1 then return touches(e, d, r - c - k, t - k, r - c, t)
    elseif d == 2 then return touches(e, d, r, t + c - k, r + 1, t + c)
    elseif d == 3 then return touches(e, d, r, b - c - k, r + k, b - c)
    elseif d == 4 then return touches(e, d, r - c - k, b, r - c, b + 1)
    elseif d == 5 then return touches(e, d, l + c, b, l + c + k, b + k)
    elseif d == 6 then return touches(e, d, l - 1, b - c, l, b - c + k)
    else return touches(e, d, l - k, t + c, l, t + c + k) end
  end
  if d == 0 then return touches(e, d, r - c, t - 1, r - c + k, t)
  elseif d == 1 then return touches(e, d, r, t + c, r + k, t + c + k)
  elseif d == 2 then return touches(e, d, r, b - c, r + 1, b - c + k)
  elseif d == 3 then return touches(e, d, r - c - k, b, r - c, b + k)
  elseif d == 4 then return touches(e, d, l + c - k, b, l + c, b + 1)
  elseif d == 5 then return touches(e, d, l - k, b - c - k, l, b - c)
  elseif d == 6 then return touches(e, d, l - 1, t + c - k, l, t + c)
  else return touches(e, d, l + c, t - k, l + c + k, t) end
end

-- The part of an edge with a * x + b * y >= bound: parameters first..last.
local function keep_at_least(ex, ey, dir, first, last, a, b, bound)
  local start = a * ex + b * ey
  local k = a * DX[dir] + b * DY[dir]
  if k == 0 then
    if start < bound then last = first - 1 end
  elseif k > 0 then
    first = max(first, -((start - bound) // k))
  else
    last = min(last, (bound - start) // k)
  end
  return first, last
end

local function support_handler(ex, ey, dir, len)
  local first, last = min(0, len), max(0, len)
  first, last = keep_at_least(ex, ey, dir, first, last, 1, 0, pfrom)
  first, last = keep_at_least(ex, ey, dir, first, last, -1, 0, -pto)
  if first >= last then return false end
  presult = min(ey + first * DY[dir], ey + last * DY[dir]) == pb
  return presult
end

local function supported(e)
  local l, t, r, b, c = box(e)
  pfrom, pto, pb, presult = l + c, r - c, b, false
  scan(e, pfrom, b, pto, b + 1, 1 | 16 | 32, 1, support_handler)
  return presult
end

local SWEEP_BITS = {[0] = 4 | 64 | 128, 2 | 4 | 64, 2 | 16 | 64, 1 | 2 | 16, 1 | 16 | 32, 1 | 8 | 32, 8 | 32 | 128,
                    4 | 8 | 128}
local SWEEP_SIDES = {[0] = 4, 4 | 8, 8, 1 | 8, 1, 1 | 2, 2, 4 | 2}
-- The trailing support line: a * x + b * y >= bound.
local TRAIL = {
  [0] = function(l, t, r, b, c) return 0, -1, -b end,
  function(l, t, r, b, c) return 1, -1, l - b + c end,
  function(l, t, r, b, c) return 1, 0, l end,
  function(l, t, r, b, c) return 1, 1, l + t + c end,
  function(l, t, r, b, c) return 0, 1, t end,
  function(l, t, r, b, c) return -1, 1, -(r - t - c) end,
  function(l, t, r, b, c) return -1, 0, -r end,
  function(l, t, r, b, c) return -1, -1, -(r + b - c) end,
}

local function half(v) if v >= 0 then return v // 2 else return -((-v) // 2) end end

local function contact(d, l, t, r, b, c, ex, ey, dir, len)
  local a, bb, bound = TRAIL[d](l, t, r, b, c)
  local first, last = keep_at_least(ex, ey, dir, min(0, len), max(0, len), a, bb, bound)
  if first >= last then return -1 end
  local xa, ya = ex + first * DX[dir], ey + first * DY[dir]
  local xb, yb = ex + last * DX[dir], ey + last * DY[dir]
  local min_x, max_x, min_y, max_y = min(xa, xb), max(xa, xb), min(ya, yb), max(ya, yb)
  local min_u, max_u = min(xa + ya, xb + yb), max(xa + ya, xb + yb)
  local min_v, max_v = min(xa - ya, xb - yb), max(xa - ya, xb - yb)
  if d == 0 then return max(t - max_y, (l + t + c) - max_u, min_v - (r - t - c))
  elseif d == 1 then return max(min_x - r, t - max_y, half(min_v - (r - t - c)))
  elseif d == 2 then return max(min_x - r, min_u - (r + b - c), min_v - (r - t - c))
  elseif d == 3 then return max(min_x - r, min_y - b, half(min_u - (r + b - c)))
  elseif d == 4 then return max(min_y - b, min_u - (r + b - c), (l - b + c) - max_v)
  elseif d == 5 then return max(l - max_x, min_y - b, half((l - b + c) - max_v))
  elseif d == 6 then return max(l - max_x, (l + t + c) - max_u, (l - b + c) - max_v)
  else return max(l - max_x, t - max_y, half((l + t + c) - max_u)) end
end

local function sweep_handler(ex, ey, dir, len)
  local tt = contact(prule, pl, pt, pr, pb, pc, ex, ey, dir, len)
  if tt >= 0 and tt < presult then presult = tt end
  return presult == 0
end

local function free_distance(e, d, dist)
  if dist < 0 then d = d ~ 4; dist = -dist end
  if dist == 0 then return 0 end
  if d < 0 or d > 7 then return 0 end
  local l, t, r, b, c = box(e)
  local x0, y0, x1, y1
  if d == 0 then x0, y0, x1, y1 = l, t - dist, r, t + c
  elseif d == 1 then x0, y0, x1, y1 = l + c, t - dist, r + dist, b - c
  elseif d == 2 then x0, y0, x1, y1 = r - c, t, r + dist, b
  elseif d == 3 then x0, y0, x1, y1 = l + c, t + c, r + dist, b + dist
  elseif d == 4 then x0, y0, x1, y1 = l, b - c, r, b + dist
  elseif d == 5 then x0, y0, x1, y1 = l - dist, t + c, r - c, b + dist
  elseif d == 6 then x0, y0, x1, y1 = l - dist, t, l + c, b
  else x0, y0, x1, y1 = l - dist, t - dist, r - c, b - c end
  if x0 >= x1 or y0 >= y1 then return dist end
  pl, pt, pr, pb, pc, prule, presult = l, t, r, b, c, d, dist
  scan(e, x0, y0, x1, y1, SWEEP_BITS[d], SWEEP_SIDES[d], sweep_handler)
  return presult
end

local function move(e, d, dist)
  if dist < 0 then d = d ~ 4; dist = -dist end
  if dist == 0 then return 0 end
  local m = free_distance(e, d, dist)
  set_position(e, e.x + m * DX[d], e.y + m * DY[d])
  return m
end

local function walk(e, d, dist)
  if dist < 0 then d = d ~ 4; dist = -dist end
  if d ~= 2 and d ~= 6 then return 0 end
  local rem = dist
  local l, t, r, b, c = box(e)
  local down
  if d == 2 then down = touches(e, 5, l + c, b, l + c + 1, b + 1) else down = touches(e, 3, r - c - 1, b, r - c, b + 1) end
  if down then
    local m = move(e, d == 2 and 3 or 5, dist)
    if m == dist then return dist end
    rem = dist - m
  end
  l, t, r, b, c = box(e)
  local flat
  if d == 2 then flat = touches(e, 4, r - c - 1, b, r - c, b + 1) else flat = touches(e, 4, l + c - 1, b, l + c, b + 1) end
  if flat then
    local m = move(e, d, rem)
    if m == rem then return dist end
    rem = rem - m
  end
  l, t, r, b, c = box(e)
  local up
  if d == 2 then up = touches(e, 3, r - c, b - c, r, b) else up = touches(e, 5, l, b - c, l + c, b) end
  if up then return dist + move(e, d == 2 and 1 or 7, rem) - rem end
  return dist - rem
end

local function can_fall(e, diagonals)
  if supported(e) then return false end
  if not diagonals then return true end
  return free_distance(e, 4, 1) ~= 0 or free_distance(e, 5, 1) ~= 0 or free_distance(e, 3, 1) ~= 0
end

local function pixel_box(e)
  local l, t = e.x // 8 - e.hx, e.y // 8 - e.hy
  return l, t, l + e.w, t + e.h, e.cut
end

local function overlaps(a, b)
  local al, at, ar, ab, ac = pixel_box(a)
  local bl, bt, br, bb, bc = pixel_box(b)
  if bl >= ar or al >= br or bt >= ab or at >= bb then return false end
  if bl + bt + bc >= ar + ab - ac or al + at + ac >= br + bb - bc then return false end
  if bl - bb + bc >= ar - at - ac or al - ab + ac >= br - bt - bc then return false end
  return true
end

local touching = {}

local function overlapping(e)
  local l, t, r, b = pixel_box(e)
  local found = objects_in(8 * l, 8 * t, 8 * r, 8 * b)
  clear(touching, 1)
  for i = 1, #found do
    local o = found[i]
    if o ~= e and overlaps(o, e) then touching[#touching + 1] = o end
  end
  return touching
end

-- Truncated toward zero, as the game's pixel-to-tile step.
local function quot(a, b) if a >= 0 then return a // b else return -((-a) // b) end end

local function flags_at(col, row)
  if col < 0 or row < 0 or col >= MW or row >= MH then return 0 end
  return byte(cell_flags, row * MW + col + 1)
end

-- Water in the cell of the position; burning ground under the bottom row.
local function in_water(e)
  return flags_at(quot(e.x // 8, 32), quot(e.y // 8, 32)) & 1 ~= 0
end

local function on_fire_tile(e)
  return flags_at(quot(e.x // 8, 32), quot(e.y // 8 - e.hy + e.h - 1, 32)) & 16 ~= 0
end

movement = {
  set_map = set_map, add = add, remove = remove, set_position = set_position, objects_in = objects_in,
  blocked = blocked, blocked_beside = blocked_beside, supported = supported, free_distance = free_distance,
  move = move, walk = walk, can_fall = can_fall, overlaps = overlaps, overlapping = overlapping,
  in_water = in_water, on_fire_tile = on_fire_tile,
}
)lua";

}  // namespace corvane::bench
