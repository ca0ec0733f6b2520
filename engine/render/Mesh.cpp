// Mesh data and its GL upload. Vertex attribute slots are fixed across the renderer's
// shaders: 0 position, 1 normal, 2 uv; the per-instance slots (3..7) are pointed by the
// renderer at draw time, since they change with every batch.
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/AllocCounter.h"
#include "engine/render/RenderContext.h"

namespace hx {

std::shared_ptr<Mesh> Mesh::FromTriangles(std::string name, std::vector<MeshVertex> vertices, bool flatNormals) {
  vertices.resize(vertices.size() - vertices.size() % 3);
  std::shared_ptr<Mesh> m(new Mesh());
  m->name_ = std::move(name);
  if (flatNormals) {
    for (size_t i = 0; i < vertices.size(); i += 3) {
      Vec3 a = vertices[i].position, b = vertices[i + 1].position, c = vertices[i + 2].position;
      Vec3 n = glm::cross(c - a, b - a);
      float len = glm::length(n);
      n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
      for (int k = 0; k < 3; ++k) vertices[i + k].normal = n;
    }
  }
  if (!vertices.empty()) {
    Vec3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& v : vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    m->boundsMin_ = lo;
    m->boundsMax_ = hi;
    m->boundsCenter_ = (lo + hi) * 0.5f;
    float r2 = 0;
    for (const MeshVertex& v : vertices) {
      Vec3 d = v.position - m->boundsCenter_;
      r2 = std::max(r2, glm::dot(d, d));
    }
    m->boundsRadius_ = std::sqrt(r2);
  }
  m->vertices_ = std::move(vertices);
  return m;
}

Mesh::~Mesh() {
  if (generation_ == RenderContext::generation() && RenderContext::available()) {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
  }
}

uint32_t Mesh::GlVertexArray() {
  if (!RenderContext::available()) return 0;
  if (vao_ && generation_ == RenderContext::generation()) return vao_;
  generation_ = RenderContext::generation();
  // Nothing but GL from here: the names, the driver's copy of the vertices, the layout.
  AllocCounter::InDriver gl;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(MeshVertex)), vertices_.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
  return vao_;
}

}  // namespace hx
