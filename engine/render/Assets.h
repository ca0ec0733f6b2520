// Assets: the renderer's files under the content root (the data layer's, so every module
// takes the same path form and refuses the same paths). Textures and meshes named by path
// in scene data are loaded once and shared; a path that cannot be read is reported once
// and remembered as missing, so a bad path costs one error line, not one per frame.
#pragma once

#include <memory>
#include <string>

namespace hx {

class Mesh;
class Texture;

class Assets {
 public:
  // PNG or any image stb_image reads.
  static std::shared_ptr<Texture> LoadTexture(const std::string& path);
  // A Wavefront .obj (positions, optional texture coordinates; faces triangulated, flat
  // normals).
  static std::shared_ptr<Mesh> LoadMesh(const std::string& path);
  // Drops every cached asset (tests, scene changes that want memory back).
  static void Clear();
};

}  // namespace hx
