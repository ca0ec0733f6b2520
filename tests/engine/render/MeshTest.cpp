// Generated shapes and mesh files: every face of every shape points outward (the winding
// the renderer culls by), the bounds follow the one-unit convention, and a small .obj under
// a content root loads mirrored into our left-handed space with its windings kept.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Assets.h"
#include "engine/render/Mesh.h"

namespace hx {
namespace {

struct ShapeRow {
  const char* name;
  Vec3 min, max;
};

TEST(Mesh, EveryShapeFacesOutwardWithItsConventionalBounds) {
  const float r = std::sqrt(0.75f) * 0.5f;                 // hexagon: half the distance across flats
  const float z10 = 0.5f * std::sin(glm::radians(72.0f));  // ten sides: no corner on the z axis
  const ShapeRow rows[] = {
      {"Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},     {"HexPrism", {-0.5f, -0.5f, -r}, {0.5f, 0.5f, r}},
      {"Cylinder", {-0.5f, -0.5f, -z10}, {0.5f, 0.5f, z10}},  {"Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"Pyramid", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, {"Wedge", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},  {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},           {"Plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
  };
  for (const ShapeRow& row : rows) {
    auto mesh = Mesh::Primitive(row.name);
    ASSERT_NE(mesh, nullptr) << row.name;
    EXPECT_EQ(Mesh::Primitive(row.name), mesh) << "shared between users";
    ASSERT_GT(mesh->triangleCount(), 0u) << row.name;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(mesh->boundsMin()[k], row.min[k], 0.02f) << row.name << " axis " << k;
      EXPECT_NEAR(mesh->boundsMax()[k], row.max[k], 0.02f) << row.name << " axis " << k;
    }
    const auto& v = mesh->vertices();
    const bool flat = std::string(row.name) == "Quad" || std::string(row.name) == "Plane";
    const Vec3 facing = std::string(row.name) == "Quad" ? Vec3(0, 0, -1) : Vec3(0, 1, 0);
    for (size_t i = 0; i < v.size(); i += 3) {
      const Vec3 centroid = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f;
      const Vec3 n = v[i].normal;
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
      // The winding and the stored normal agree: cross(c - a, b - a) is the outward side.
      const Vec3 wound = glm::cross(v[i + 2].position - v[i].position, v[i + 1].position - v[i].position);
      EXPECT_GT(glm::dot(wound, n), 0) << row.name << " triangle " << i / 3;
      // Convex shapes around the origin: outward means away from the centre.
      EXPECT_GT(glm::dot(n, flat ? facing : centroid), 0) << row.name << " triangle " << i / 3 << " faces inward";
    }
  }
  EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
}

TEST(Mesh, ObjFilesLoadMirroredIntoTheLeftHandedSpace) {
  ContentRoot& root = AssetDatabase::Default().content();
  // A square in the xy plane, counter-clockwise seen from +z in the file's right-handed
  // space: its front faces +z there, and must face +z here too after mirroring x.
  root.AddFile("props/square.obj",
               "# a square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
               "f 1/1 2/2 3/3 4/4\n");
  root.AddFile("props/broken.obj", "v 0 0 0\nf 1 2 3\n");
  auto mesh = Assets::LoadMesh("props/square.obj");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->triangleCount(), 2u);
  EXPECT_FLOAT_EQ(mesh->boundsMin().x, -1);
  EXPECT_FLOAT_EQ(mesh->boundsMax().x, 0);
  for (const MeshVertex& v : mesh->vertices()) EXPECT_NEAR(v.normal.z, 1, 1e-5f);
  EXPECT_FLOAT_EQ(mesh->vertices()[1].uv.x, 1);
  EXPECT_EQ(Assets::LoadMesh("props/./square.obj"), mesh) << "one mesh per file, however the path is spelt";

  LogCapture log;
  EXPECT_EQ(Assets::LoadMesh("props/missing.obj"), nullptr);
  EXPECT_EQ(Assets::LoadMesh("props/missing.obj"), nullptr);
  EXPECT_EQ(log.Errors().size(), 1u) << "a missing file is reported once";
  EXPECT_EQ(Assets::LoadMesh("props/broken.obj"), nullptr);
  EXPECT_EQ(Assets::LoadTexture("../outside.png"), nullptr);
  EXPECT_EQ(Assets::LoadTexture("../outside.png"), nullptr);
  // The missing file once, the broken one's bad face and its emptiness, the refused path once.
  EXPECT_EQ(log.Errors().size(), 4u);
  for (const std::string& e : log.Errors()) EXPECT_EQ(e.rfind("Assets: ", 0), 0u) << e;
  Assets::Clear();
  root.ClearFiles();
}

}  // namespace
}  // namespace hx
