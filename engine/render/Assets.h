// Assets: the renderer's files under the content root (the data layer's, so every module
// takes the same path form and refuses the same paths). Images and meshes named by path are
// loaded once and shared, keyed by the path's normal form: this is the one image cache, so
// a mesh's texture, a UI sprite, a raw image and the baked icon atlas that name one file
// share one decoded picture and one GL texture. A path that cannot be read is reported once
// and remembered as missing (every route then gets the same nullptr), so a bad path costs
// one error line, not one per frame.
#pragma once

#include <memory>
#include <string>

namespace hx {

class Mesh;
class Texture;

class Assets {
 public:
  // PNG or any image stb_image reads; nullptr when it cannot be read or decoded.
  static std::shared_ptr<Texture> LoadTexture(const std::string& path);
  // A Wavefront .obj (positions, optional texture coordinates; faces triangulated, flat
  // normals).
  static std::shared_ptr<Mesh> LoadMesh(const std::string& path);
  // Drops every cached asset (tests, scene changes that want memory back).
  static void Clear();
};

}  // namespace hx
