// WalkGrid: reading the world into cells, flood fills over the open ones, and the way to a
// goal as a breadth-first distance field (eight neighbours; a diagonal step needs both
// of its side cells open, so no way squeezes between two touching corners).
#include "game/city/WalkGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace hexpress {
namespace {

constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
// A goal inside a solid is reached through solid cells this close to it (a building's
// trigger reaches past its walls).
constexpr float kIntoSolid = 1.6f;
// How far along the way a waypoint may lie: far enough to walk straight, near enough that
// the straight line is checked cheaply.
constexpr int kLookAhead = 24;

}  // namespace

template <class F>
void WalkGrid::EachNeighbour(int i, F f) const {
  const int x = i % columns_, z = i / columns_;
  for (int k = 0; k < 8; ++k) {
    const int nx = x + kDx[k], nz = z + kDz[k];
    if (nx < 0 || nz < 0 || nx >= columns_ || nz >= rows_) continue;
    if (k >= 4 && !(open_[static_cast<size_t>(z * columns_ + nx)] && open_[static_cast<size_t>(nz * columns_ + x)]))
      continue;
    f(nz * columns_ + nx);
  }
}

void WalkGrid::Build(hx::PhysicsWorld& world, hx::Vec2 min, hx::Vec2 max, float cell, const WalkBody& body) {
  const hx::Vec2 lo{std::min(min.x, max.x), std::min(min.y, max.y)}, hi{std::max(min.x, max.x), std::max(min.y, max.y)};
  cell_ = cell > 0.01f ? cell : 0.01f;
  min_ = lo;
  columns_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)));
  rows_ = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell_)));
  const size_t n = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  open_.assign(n, 0);
  distance_.assign(n, -1);
  queue_.reserve(n);
  goal_ = -1;
  world.SyncTransforms();
  for (int i = 0; i < static_cast<int>(n); ++i) {
    const hx::Vec3 c = Centre(i, body.height);
    // The walk clamps to the bounds, so a cell centre past them is never stood on.
    const bool inside = c.x <= hi.x && c.z <= hi.y;
    open_[static_cast<size_t>(i)] = inside && !world.CheckSphere(c, body.radius, body.solidMask);
  }
}

int WalkGrid::Index(hx::Vec3 p) const {
  if (columns_ == 0) return -1;
  const int x = static_cast<int>(std::floor((p.x - min_.x) / cell_));
  const int z = static_cast<int>(std::floor((p.z - min_.y) / cell_));
  if (x < 0 || z < 0 || x >= columns_ || z >= rows_) return -1;
  return z * columns_ + x;
}

hx::Vec3 WalkGrid::Centre(int index, float y) const {
  const int x = index % columns_, z = index / columns_;
  return {min_.x + (static_cast<float>(x) + 0.5f) * cell_, y, min_.y + (static_cast<float>(z) + 0.5f) * cell_};
}

bool WalkGrid::Open(hx::Vec3 p) const {
  const int i = Index(p);
  return i >= 0 && open_[static_cast<size_t>(i)];
}

std::vector<uint8_t> WalkGrid::ReachableFrom(hx::Vec3 from) const {
  std::vector<uint8_t> reach(open_.size(), 0);
  const int start = Index(from);
  if (start < 0 || !open_[static_cast<size_t>(start)]) return reach;
  std::vector<int> queue{start};
  reach[static_cast<size_t>(start)] = 1;
  for (size_t head = 0; head < queue.size(); ++head)
    EachNeighbour(queue[head], [&](int j) {
      if (reach[static_cast<size_t>(j)] || !open_[static_cast<size_t>(j)]) return;
      reach[static_cast<size_t>(j)] = 1;
      queue.push_back(j);
    });
  return reach;
}

bool WalkGrid::Reached(const std::vector<uint8_t>& reach, hx::Vec3 p) const {
  const int i = Index(p);
  return i >= 0 && static_cast<size_t>(i) < reach.size() && reach[static_cast<size_t>(i)];
}

bool WalkGrid::ReachesRect(const std::vector<uint8_t>& reach, hx::Vec2 lo, hx::Vec2 hi) const {
  for (size_t i = 0; i < reach.size(); ++i) {
    if (!reach[i]) continue;
    const hx::Vec3 c = Centre(static_cast<int>(i), 0);
    if (c.x >= lo.x && c.x <= hi.x && c.z >= lo.y && c.z <= hi.y) return true;
  }
  return false;
}

// Breadth first from the goal, only as far as the cell `from` and a little past it: the way
// down from there never leaves the settled cells.
void WalkGrid::Distances(int goal, int from) {
  goal_ = goal;
  std::fill(distance_.begin(), distance_.end(), -1);
  queue_.clear();
  if (goal < 0) return;
  const hx::Vec3 g = Centre(goal, 0);
  distance_[static_cast<size_t>(goal)] = 0;
  queue_.push_back(goal);
  constexpr int kPast = 2;
  for (size_t head = 0; head < queue_.size(); ++head) {
    const int i = queue_[head];
    const int reached = from >= 0 ? distance_[static_cast<size_t>(from)] : -1;
    if (reached >= 0 && distance_[static_cast<size_t>(i)] > reached + kPast) break;
    EachNeighbour(i, [&](int j) {
      if (distance_[static_cast<size_t>(j)] >= 0) return;
      const hx::Vec3 c = Centre(j, 0);
      if (!open_[static_cast<size_t>(j)] && hx::math::Length(hx::Vec2(c.x - g.x, c.z - g.z)) > kIntoSolid) return;
      distance_[static_cast<size_t>(j)] = distance_[static_cast<size_t>(i)] + 1;
      queue_.push_back(j);
    });
  }
}

bool WalkGrid::Clear(hx::Vec3 a, hx::Vec3 b) const {
  const float length = hx::math::Length(hx::Vec2(b.x - a.x, b.z - a.z));
  const int samples = std::max(1, static_cast<int>(std::ceil(length / (cell_ * 0.5f))));
  for (int s = 1; s <= samples; ++s) {
    const float t = static_cast<float>(s) / static_cast<float>(samples);
    if (!Open(a + (b - a) * t)) return false;
  }
  return true;
}

int WalkGrid::Nearer(int i, bool openOnly) const {
  int best = -1;
  EachNeighbour(i, [&](int j) {
    const int d = distance_[static_cast<size_t>(j)];
    if (d < 0 || (openOnly && !open_[static_cast<size_t>(j)])) return;
    if (best < 0 || d < distance_[static_cast<size_t>(best)]) best = j;
  });
  return best;
}

hx::Vec3 WalkGrid::Waypoint(hx::Vec3 from, hx::Vec3 goal) {
  const int target = Index(goal);
  if (target < 0 || Clear(from, goal)) return goal;
  const int at = Index(from);
  if (at < 0) return goal;
  // A new goal, or a start the last search stopped short of.
  if (target != goal_ || distance_[static_cast<size_t>(at)] < 0) Distances(target, at);
  // Standing where the grid says the body does not fit (pressed to a wall): start from
  // the nearest neighbour on the way.
  if (distance_[static_cast<size_t>(at)] < 0 || !open_[static_cast<size_t>(at)]) {
    const int best = Nearer(at, true);
    return best < 0 ? goal : Centre(best, from.y);  // no way known: walk straight and slide
  }
  // Down the distance field, keeping the farthest cell still in a straight walk's reach.
  int cursor = at, chosen = -1;
  for (int step = 0; step < kLookAhead && distance_[static_cast<size_t>(cursor)] > 0; ++step) {
    const int next = Nearer(cursor, false);
    if (next < 0 || distance_[static_cast<size_t>(next)] >= distance_[static_cast<size_t>(cursor)]) break;
    cursor = next;
    if (!open_[static_cast<size_t>(cursor)]) break;  // into the goal's solid: walk straight from here
    if (Clear(from, Centre(cursor, from.y))) chosen = cursor;
    else if (chosen >= 0) break;
  }
  if (!open_[static_cast<size_t>(cursor)] && (chosen < 0 || Clear(from, goal))) return goal;
  return chosen >= 0 ? Centre(chosen, from.y) : Centre(cursor, from.y);
}

}  // namespace hexpress
