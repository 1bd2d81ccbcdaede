// The game's area queries over moving boxes, against Box2D's dynamic AABB
// tree on the same boxes: every tick each box takes a step, then asks for
// the objects its box meets. Box2D's answer comes unordered; ours is in the
// query list's order. Run at 1,000 and 4,000 boxes over an area that grows
// with their number, so the crowd around each box stays the same.
#include <benchmark/benchmark.h>

#include <box2d/b2_dynamic_tree.h>

#include <cmath>
#include <random>
#include <vector>

#include "game/world/entity.hpp"
#include "game/world/object_lists.hpp"
#include "support/compare_main.hpp"

namespace {

using namespace corvane::vantrel;

struct box_walk {
  int x, y;    // 1/8 pixel
  int dx, dy;  // per tick
  int size;    // pixels
};

// The same boxes and steps for both sides; they bounce inside the area.
std::vector<box_walk> make_walks(int count, int& area) {
  area = static_cast<int>(std::sqrt(count) * 96) * 8;
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> place(0, area), step(-24, 24), size(16, 48);
  std::vector<box_walk> walks(count);
  for (box_walk& w : walks) w = {place(rng), place(rng), step(rng), step(rng), size(rng)};
  return walks;
}

void advance(box_walk& w, int area) {
  if (w.x + w.dx < 0 || w.x + w.dx > area) w.dx = -w.dx;
  if (w.y + w.dy < 0 || w.y + w.dy > area) w.dy = -w.dy;
  w.x += w.dx;
  w.y += w.dy;
}

class bench_box : public entity {
 public:
  explicit bench_box(int size) : size(size) {}
  void draw_subpixel(const frame_view&, int, int) override {}
  int width() const override { return size; }
  int height() const override { return size; }

 private:
  int size;
};

void BM_ours_moving_boxes(benchmark::State& state) {
  int area = 0;
  std::vector<box_walk> walks = make_walks(static_cast<int>(state.range(0)), area);
  std::vector<boost::intrusive_ptr<bench_box>> boxes;
  for (const box_walk& w : walks) {
    boxes.emplace_back(new bench_box(w.size));
    boxes.back()->set_position(w.x, w.y);
    game::add_object(boxes.back());
  }
  std::size_t found = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < walks.size(); ++i) {
      advance(walks[i], area);
      boxes[i]->set_position(walks[i].x, walks[i].y);
    }
    for (const auto& b : boxes) {
      const int half = 4 * b->width();
      found += game::objects_in_rect(b->x() - half, b->y() - half, b->x() + half, b->y() + half).size();
    }
  }
  benchmark::DoNotOptimize(found);
  game::clear_objects();
}

struct peer_query {
  bool QueryCallback(int proxy) {
    found.push_back(proxy);
    return true;
  }
  std::vector<int> found;
};

b2AABB aabb_of(const box_walk& w) {
  const float half = 4.0f * w.size;
  b2AABB box;
  box.lowerBound.Set(w.x - half, w.y - half);
  box.upperBound.Set(w.x + half, w.y + half);
  return box;
}

void BM_peer_moving_boxes__box2d(benchmark::State& state) {
  int area = 0;
  std::vector<box_walk> walks = make_walks(static_cast<int>(state.range(0)), area);
  b2DynamicTree tree;
  std::vector<int> proxies;
  for (box_walk& w : walks) proxies.push_back(tree.CreateProxy(aabb_of(w), &w));
  std::size_t found = 0;
  peer_query query;
  for (auto _ : state) {
    for (std::size_t i = 0; i < walks.size(); ++i) {
      advance(walks[i], area);
      tree.MoveProxy(proxies[i], aabb_of(walks[i]), b2Vec2(static_cast<float>(walks[i].dx), static_cast<float>(walks[i].dy)));
    }
    for (const box_walk& w : walks) {
      // The fat boxes give candidates; the exact test and the list's order
      // are what our answer has too.
      query.found.clear();
      tree.Query(&query, aabb_of(w));
      const b2AABB box = aabb_of(w);
      std::vector<int> met;
      for (int proxy : query.found) {
        const auto* other = static_cast<const box_walk*>(tree.GetUserData(proxy));
        if (b2TestOverlap(box, aabb_of(*other))) met.push_back(proxy);
      }
      std::sort(met.begin(), met.end());
      found += met.size();
    }
  }
  benchmark::DoNotOptimize(found);
}

BENCHMARK(BM_ours_moving_boxes)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_moving_boxes__box2d)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  corvane::bench::compare_options options;
  options.targets = {{"moving_boxes/1000", 0.67}, {"moving_boxes/4000", 0.67}};
  return corvane::bench::compare_main(argc, argv, options);
}
