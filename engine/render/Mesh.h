// Mesh: a triangle list with one normal per face (the flat-shaded low-poly look), texture
// coordinates and bounds. The geometry lives on the CPU, so content can build and inspect
// meshes headless; the renderer uploads it on first draw and again after a new GL context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace hx {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

class Mesh {
 public:
  // From triangles (three vertices each). With flatNormals each triangle's normal is
  // recomputed from its corners; a front face is counter-clockwise on screen, as GL's
  // default, which in our left-handed space makes cross(c - a, b - a) its outward normal.
  static std::shared_ptr<Mesh> FromTriangles(std::string name, std::vector<MeshVertex> vertices,
                                             bool flatNormals = true);
  // One of the generated shapes by name (Box, HexPrism, Cylinder, Cone, Pyramid, Wedge,
  // Sphere, Capsule, Quad, Plane), shared between every renderer that asks; nullptr for another name.
  static std::shared_ptr<Mesh> Primitive(std::string_view name);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  size_t triangleCount() const { return vertices_.size() / 3; }
  // A sphere around every vertex, in the mesh's own space.
  Vec3 boundsCenter() const { return boundsCenter_; }
  float boundsRadius() const { return boundsRadius_; }
  Vec3 boundsMin() const { return boundsMin_; }
  Vec3 boundsMax() const { return boundsMax_; }

  // Renderer use: the vertex array with the vertex attributes bound (0 without a context).
  uint32_t GlVertexArray();

 private:
  Mesh() = default;
  std::string name_;
  std::vector<MeshVertex> vertices_;
  Vec3 boundsCenter_{0};
  float boundsRadius_ = 0;
  Vec3 boundsMin_{0};
  Vec3 boundsMax_{0};
  uint32_t vao_ = 0;
  uint32_t vbo_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace hx
