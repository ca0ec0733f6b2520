// Assets: the renderer's way to files under the content root. Textures and meshes named by
// path in scene data are loaded once and shared; a path that cannot be read is reported
// once and remembered as missing, so a bad path costs one error line, not one per frame.
#pragma once

#include <memory>
#include <string>

namespace hx {

class Mesh;
class Texture;

class Assets {
 public:
  // The folder that content paths are relative to (the app sets it from --content).
  static void SetContentRoot(std::string root);
  static const std::string& ContentRoot();
  // Refuses paths that would leave the content root.
  static std::string Resolve(const std::string& path);

  static std::shared_ptr<Texture> LoadTexture(const std::string& path);
  // A Wavefront .obj (positions, optional texture coordinates; faces triangulated, flat
  // normals).
  static std::shared_ptr<Mesh> LoadMesh(const std::string& path);
  // Drops every cached asset (tests, scene changes that want memory back).
  static void Clear();
};

}  // namespace hx
