// ObjReader: the text of a Wavefront .obj (as modelling tools export props: positions,
// texture coordinates, polygon faces) turned into triangles. Only finite coordinates within
// a sane range are taken; a line that cannot be read is counted and left out (a face using a
// vertex that could not be read goes with it), so a damaged file costs its owner one line
// with a count, not one per face. Files past the size limits are cut off there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace hx {

struct ObjLimits {
  std::size_t maxBytes = 64u << 20;    // a prop file larger than this is not read at all
  std::size_t maxVertices = 1u << 20;  // positions and texture coordinates, each
  std::size_t maxTriangles = 1u << 21;
  float maxCoordinate = 1e6f;  // world units; far beyond any city
};

struct ObjMesh {
  std::vector<MeshVertex> triangles;  // three vertices each; normals left for the mesh
  std::size_t badLines = 0;           // lines left out
  std::size_t firstBadLine = 0;       // 1-based; 0 when every line was read
  bool cutOff = false;                // a limit was reached and the rest left out

  // One line for the log about what was left out ("" when nothing was).
  std::string Problems(std::string_view name) const;
};

ObjMesh ReadObj(std::string_view text, const ObjLimits& limits = {});

}  // namespace hx
