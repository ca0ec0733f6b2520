// WalkGrid: where the courier can stand in the city on show, as square cells over the
// city's bounds. A cell is open when the courier's body (a sphere over its feet, as the walk
// sweeps it) fits there without overlapping a solid collider. Read once per city from the
// physics world; answers which places one can walk to from another (the content checks),
// and which way round the walls leads to a goal (the automatic player, whose stick walks
// straight lines).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace hx {
class PhysicsWorld;
}

namespace hexpress {

struct WalkBody {
  float radius = 0.35f;
  float height = 0.5f;  // the sphere's centre over the feet
  uint32_t solidMask = 0;
};

class WalkGrid {
 public:
  // Reads the world over the rectangle min..max (world x, z), `cell` wide squares.
  void Build(hx::PhysicsWorld& world, hx::Vec2 min, hx::Vec2 max, float cell, const WalkBody& body);
  bool built() const { return columns_ > 0; }

  // Whether the body fits at the cell of `p` (outside the grid: no).
  bool Open(hx::Vec3 p) const;
  // The cells one can walk to from `from` (a cell that is not open reaches nothing).
  std::vector<uint8_t> ReachableFrom(hx::Vec3 from) const;
  bool Reached(const std::vector<uint8_t>& reach, hx::Vec3 p) const;
  // Centres of the reached cells whose point lies in the world rectangle lo..hi (x, z).
  bool ReachesRect(const std::vector<uint8_t>& reach, hx::Vec2 lo, hx::Vec2 hi) const;

  // Where to walk next on the way from `from` to `goal`: a point on a way round the solids,
  // as far along it as a straight walk can go. A goal inside a solid (a building one walks
  // into) is approached up to its walls. Repeated calls for the same goal cell reuse the
  // way found; the grid's memory is reused too.
  hx::Vec3 Waypoint(hx::Vec3 from, hx::Vec3 goal);

  hx::Vec2 min() const { return min_; }
  hx::Vec2 max() const { return min_ + hx::Vec2(static_cast<float>(columns_), static_cast<float>(rows_)) * cell_; }
  float cell() const { return cell_; }

 private:
  int Index(hx::Vec3 p) const;  // -1 outside
  hx::Vec3 Centre(int index, float y) const;
  // A straight walk from a to b stays on open cells.
  bool Clear(hx::Vec3 a, hx::Vec3 b) const;
  void Distances(int goal, int from);
  // Calls f(neighbour, diagonal) for the eight cells around cell i inside the grid; a
  // diagonal one only when both cells beside that step are open.
  template <class F>
  void EachNeighbour(int i, F f) const;
  // The neighbour of cell i nearest the goal (only open ones when asked); -1 when none has a way.
  int Nearer(int i, bool openOnly) const;

  hx::Vec2 min_{0};
  float cell_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<uint8_t> open_;
  // Steps from each cell to the goal cell of the last Waypoint (-1: no way).
  std::vector<int32_t> distance_;
  std::vector<int32_t> queue_;
  int goal_ = -1;
};

}  // namespace hexpress
