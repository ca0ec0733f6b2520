// The .obj reader on good and bad lines: finite coordinates only, faces that use a bad or
// missing vertex left out with a count, one log line per file however many lines are bad,
// and files past the limits cut off rather than read without end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Assets.h"
#include "engine/render/ObjReader.h"

namespace hx {
namespace {

const std::string kSquare =
    "# a unit square\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "f 1/1 2/2 3/3 4/4\n";

TEST(ObjReader, ReadsPositionsTextureCoordinatesAndPolygons) {
  const ObjMesh m = ReadObj(kSquare + "f -4 -3 -2\nf 1//1 2//2 3//3\n");
  ASSERT_EQ(m.triangles.size(), 12u);                  // the square's two, then two more
  EXPECT_EQ(m.triangles[1].position, Vec3(-1, 0, 0));  // mirrored from the right-handed file
  EXPECT_EQ(m.triangles[2].uv, Vec2(1, 1));
  EXPECT_EQ(m.badLines, 0u);
  EXPECT_FALSE(m.cutOff);
  EXPECT_EQ(m.Problems("a.obj"), "");
}

TEST(ObjReader, BadLinesAreLeftOutAndCounted) {
  struct Case {
    const char* name;
    std::string extra;      // appended to the square
    std::size_t triangles;  // of the whole file
    std::size_t bad;
    std::size_t firstBad;
  };
  const std::vector<Case> cases = {
      {"nan coordinate and its face", "v nan 0 0\nf 1 2 5\n", 2, 2, 11},
      {"infinite coordinate", "v inf 0 0\nf 5 1 2\n", 2, 2, 11},
      {"float overflow", "v 1e39 0 0\nf 5 1 2\n", 2, 2, 11},
      {"double overflow", "v 1e400 0 0\n", 2, 1, 11},
      {"beyond the coordinate limit", "v 2e6 0 0\n", 2, 1, 11},
      {"too few numbers", "v 1 2\n", 2, 1, 11},
      {"junk after a number", "v 1 2 3x\nvt 0.5 y\n", 2, 2, 11},
      {"a good vertex after a bad one keeps its index", "v nan 0 0\nv 2 2 2\nf 1 2 6\n", 3, 1, 11},
      {"index zero", "f 0 1 2\n", 2, 1, 11},
      {"index past the end", "f 1 2 9\n", 2, 1, 11},
      {"negative index before the start", "f -9 1 2\n", 2, 1, 11},
      {"index overflowing a long", "f 1 2 99999999999999999999999\n", 2, 1, 11},
      {"not a number", "f 1 2 x\n", 2, 1, 11},
      {"two corners", "f 1 2\n", 2, 1, 11},
      {"bad texture coordinate index", "f 1/9 2/1 3/1\n", 2, 1, 11},
      {"face using a bad texture coordinate", "vt nan 0\nf 1/5 2/1 3/1\n", 2, 2, 11},
      {"unknown kinds are not faults", "o thing\ns off\nvn 0 1 0\nusemtl x\n", 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjMesh m = ReadObj(kSquare + c.extra);
    EXPECT_EQ(m.triangles.size(), c.triangles * 3);
    EXPECT_EQ(m.badLines, c.bad);
    EXPECT_EQ(m.firstBadLine, c.firstBad);
    for (const MeshVertex& v : m.triangles) {
      EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
    }
  }
}

TEST(ObjReader, LimitsCutOffTheRest) {
  ObjLimits limits;
  limits.maxTriangles = 3;
  std::string text = kSquare;
  for (int i = 0; i < 10; ++i) text += "f 1 2 3\n";
  ObjMesh m = ReadObj(text, limits);
  EXPECT_TRUE(m.cutOff);
  EXPECT_EQ(m.triangles.size(), 9u);
  EXPECT_NE(m.Problems("big.obj").find("too large"), std::string::npos);

  limits = {};
  limits.maxVertices = 2;
  m = ReadObj(kSquare, limits);
  EXPECT_TRUE(m.cutOff);
  EXPECT_TRUE(m.triangles.empty());

  limits = {};
  limits.maxBytes = 10;
  m = ReadObj(kSquare, limits);
  EXPECT_TRUE(m.cutOff);
  EXPECT_TRUE(m.triangles.empty());
}

// A file with 200,000 faces that use a broken vertex: one line in the log, with the count.
TEST(ObjReader, ABadFileCostsOneLogLine) {
  std::string text = "v 0 0 0\nv 1 0 0\nv nan 0 1\n";
  for (int i = 0; i < 200000; ++i) text += "f 1 2 3\n";
  text += "f 1 2 1\n";
  AssetDatabase::Default().content().AddFile("meshes/bad.obj", text);
  LogCapture log;
  Assets::Clear();
  EXPECT_NE(Assets::LoadMesh("meshes/bad.obj"), nullptr);
  Assets::LoadMesh("meshes/bad.obj");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("meshes/bad.obj"), std::string::npos) << log.Errors()[0];
  EXPECT_NE(log.Errors()[0].find("200001 lines left out"), std::string::npos) << log.Errors()[0];
  EXPECT_NE(log.Errors()[0].find("first on line 3"), std::string::npos) << log.Errors()[0];
  Assets::Clear();
}

}  // namespace
}  // namespace hx
