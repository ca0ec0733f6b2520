// Fuzz target for meshes: the input is .obj text, read as the game reads a prop's mesh; every
// vertex that comes out must be finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/render/ObjReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hx::ObjLimits limits;
  limits.maxVertices = 1u << 14;  // the same code paths, in a fuzzer's memory
  limits.maxTriangles = 1u << 15;
  const hx::ObjMesh mesh = hx::ReadObj(std::string_view(reinterpret_cast<const char*>(data), size), limits);
  for (const hx::MeshVertex& v : mesh.triangles)
    if (!std::isfinite(v.position.x + v.position.y + v.position.z + v.uv.x + v.uv.y)) std::abort();
  (void)mesh.Problems("fuzz.obj");
  return 0;
}
