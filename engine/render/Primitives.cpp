// The generated shapes. Low-poly on purpose: few segments and flat normals give the faceted
// look of the city, and keep 2,000 objects cheap. Every shape is convex around its origin,
// so each triangle is oriented by comparing its normal with the direction from the centre
// instead of by hand-kept winding.
//
// Sizes follow the one-unit convention: Box 1x1x1; HexPrism 1 across corners (corners on
// the x axis, flat sides facing +z and -z), 1 tall; Cylinder and Cone 1 wide and 1 tall;
// Pyramid a 1x1 square base and 1 tall; Wedge a 1x1x1 gable roof, its ridge along z at the
// top; Sphere 1 wide; Capsule 1 wide and 2 tall; Quad 1x1 in the xy plane facing -z (towards
// a camera looking along +z); Plane 1x1 in the xz plane facing up. All centred on the origin.
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace hx {

namespace {

constexpr float kTau = 6.28318530718f;

struct Builder {
  std::vector<MeshVertex> v;
  // Adds a triangle turned so that its face normal points along `outward`.
  void Tri(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, Vec3 outward) {
    Vec3 n = glm::cross(c - a, b - a);
    if (glm::dot(n, n) < 1e-14f) return;  // degenerate (a pole of a sphere ring)
    if (glm::dot(n, outward) < 0) {
      std::swap(b, c);
      std::swap(ub, uc);
    }
    v.push_back({a, {}, ua});
    v.push_back({b, {}, ub});
    v.push_back({c, {}, uc});
  }
  // Convex shapes: outward is taken from the shape centre through the triangle.
  void Tri(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) { Tri(a, b, c, ua, ub, uc, (a + b + c) / 3.0f); }
  // a b c d go round the quad.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud, Vec3 outward) {
    Tri(a, b, c, ua, ub, uc, outward);
    Tri(a, c, d, ua, uc, ud, outward);
  }
};

std::vector<MeshVertex> Box() {
  Builder b;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      Vec3 n(0), u(0), w(0);
      n[axis] = side;
      u[(axis + 1) % 3] = 1;
      w[(axis + 2) % 3] = 1;
      Vec3 c = n * 0.5f;
      b.Quad(c - 0.5f * u - 0.5f * w, c + 0.5f * u - 0.5f * w, c + 0.5f * u + 0.5f * w, c - 0.5f * u + 0.5f * w, {0, 0},
             {1, 0}, {1, 1}, {0, 1}, n);
    }
  }
  return b.v;
}

// A prism or a cone around the y axis: `sides` corners at radius `radius`, the first at
// angle `phase` (radians) from +x, from y = -0.5 to 0.5; the top shrinks to a point for a
// cone. Caps are fans from the first corner: fewer triangles than fans from the centre.
std::vector<MeshVertex> Prism(int sides, bool cone, float radius = 0.5f, float phase = 0) {
  Builder b;
  const Vec3 apex(0, 0.5f, 0);
  auto corner = [&](int i, float y) {
    float a = phase + kTau * float(i) / float(sides);
    return Vec3(radius * std::cos(a), y, radius * std::sin(a));
  };
  auto planar = [](Vec3 p) { return Vec2(p.x + 0.5f, p.z + 0.5f); };
  for (int i = 1; i + 1 < sides; ++i) {
    Vec3 b0 = corner(0, -0.5f), b1 = corner(i, -0.5f), b2 = corner(i + 1, -0.5f);
    b.Tri(b0, b1, b2, planar(b0), planar(b1), planar(b2), Vec3(0, -1, 0));
    if (!cone) {
      Vec3 t0 = corner(0, 0.5f), t1 = corner(i, 0.5f), t2 = corner(i + 1, 0.5f);
      b.Tri(t0, t1, t2, planar(t0), planar(t1), planar(t2), Vec3(0, 1, 0));
    }
  }
  for (int i = 0; i < sides; ++i) {
    Vec3 b0 = corner(i, -0.5f), b1 = corner(i + 1, -0.5f);
    float u0 = float(i) / float(sides), u1 = float(i + 1) / float(sides);
    if (cone) {
      b.Tri(apex, b0, b1, {0.5f * (u0 + u1), 1}, {u0, 0}, {u1, 0});
    } else {
      Vec3 t0 = corner(i, 0.5f), t1 = corner(i + 1, 0.5f);
      Vec3 out = (b0 + b1) * 0.5f;
      out.y = 0;
      b.Quad(b0, b1, t1, t0, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}, out);
    }
  }
  return b.v;
}

// A gable roof: a triangular prism with its ridge along z.
std::vector<MeshVertex> Wedge() {
  Builder b;
  const Vec3 l0(-0.5f, -0.5f, -0.5f), r0(0.5f, -0.5f, -0.5f), t0(0, 0.5f, -0.5f);
  const Vec3 l1(-0.5f, -0.5f, 0.5f), r1(0.5f, -0.5f, 0.5f), t1(0, 0.5f, 0.5f);
  b.Tri(l0, r0, t0, {0, 0}, {1, 0}, {0.5f, 1}, {0, 0, -1});
  b.Tri(l1, r1, t1, {0, 0}, {1, 0}, {0.5f, 1}, {0, 0, 1});
  b.Quad(l0, l1, t1, t0, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1, 0});
  b.Quad(r0, r1, t1, t0, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 1, 0});
  b.Quad(l0, r0, r1, l1, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, -1, 0});
  return b.v;
}

// Latitude rings of a sphere of radius 0.5; with a stretch the two halves move apart by
// that much each, which makes a capsule.
std::vector<MeshVertex> RoundShape(int segments, int ringsPerHalf, float stretch) {
  Builder b;
  struct Ring {
    float y, r, v;
  };
  std::vector<Ring> rings;
  for (int i = 0; i <= ringsPerHalf; ++i) {  // south pole to equator
    float lat = -kTau / 4 + (kTau / 4) * float(i) / float(ringsPerHalf);
    rings.push_back({0.5f * std::sin(lat) - stretch, 0.5f * std::cos(lat), 0});
  }
  for (int i = 0; i <= ringsPerHalf; ++i) {  // equator to north pole
    float lat = (kTau / 4) * float(i) / float(ringsPerHalf);
    rings.push_back({0.5f * std::sin(lat) + stretch, 0.5f * std::cos(lat), 0});
  }
  const float height = rings.back().y - rings.front().y;
  for (Ring& r : rings) r.v = (r.y - rings.front().y) / height;
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    const Ring& lo = rings[k];
    const Ring& hi = rings[k + 1];
    if (hi.y - lo.y < 1e-6f) continue;  // the equator twice when there is no stretch
    for (int i = 0; i < segments; ++i) {
      float a0 = kTau * float(i) / float(segments), a1 = kTau * float(i + 1) / float(segments);
      float u0 = float(i) / float(segments), u1 = float(i + 1) / float(segments);
      Vec3 p00(lo.r * std::cos(a0), lo.y, lo.r * std::sin(a0));
      Vec3 p01(lo.r * std::cos(a1), lo.y, lo.r * std::sin(a1));
      Vec3 p10(hi.r * std::cos(a0), hi.y, hi.r * std::sin(a0));
      Vec3 p11(hi.r * std::cos(a1), hi.y, hi.r * std::sin(a1));
      Vec3 mid = (p00 + p01 + p10 + p11) * 0.25f;
      b.Tri(p00, p01, p11, {u0, lo.v}, {u1, lo.v}, {u1, hi.v}, mid);
      b.Tri(p00, p11, p10, {u0, lo.v}, {u1, hi.v}, {u0, hi.v}, mid);
    }
  }
  return b.v;
}

std::vector<MeshVertex> Flat(bool facingUp) {
  Builder b;
  if (facingUp) {
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
           {0, 1, 0});
  } else {
    b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
           {0, 0, -1});
  }
  return b.v;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
  // Never freed: the shapes live as long as the process, and a static destructor must not
  // touch GL after the context is gone.
  static auto* cache = new std::unordered_map<std::string, std::shared_ptr<Mesh>>();
  auto it = cache->find(std::string(name));
  if (it != cache->end()) return it->second;
  std::vector<MeshVertex> v;
  if (name == "Box") v = Box();
  else if (name == "HexPrism") v = Prism(6, false);
  else if (name == "Cylinder") v = Prism(10, false);
  else if (name == "Cone") v = Prism(8, true);
  else if (name == "Pyramid") v = Prism(4, true, std::sqrt(0.5f), kTau / 8);
  else if (name == "Wedge") v = Wedge();
  else if (name == "Sphere") v = RoundShape(8, 3, 0);
  else if (name == "Capsule") v = RoundShape(8, 3, 0.5f);
  else if (name == "Quad") v = Flat(false);
  else if (name == "Plane") v = Flat(true);
  else return nullptr;
  auto mesh = FromTriangles(std::string(name), std::move(v));
  cache->emplace(std::string(name), mesh);
  return mesh;
}

}  // namespace hx
