// Layer names against the content's own list (layers.json): a mistyped name in an object's
// layer or in a culling mask is one error line at load naming the file and the name, instead
// of a layer that no camera draws or a mask that matches nothing. Content without the list
// names layers freely; a broken list is said once and checks nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"

namespace hx::test {
namespace {

namespace fs = std::filesystem;

// Stands for a camera: a list of layer names it picks.
class MaskHolder : public Component {
  HX_TYPE(MaskHolder, Component)

 public:
  std::vector<std::string> mask;
  static void Describe(auto& t) { t.LayerMask("mask", &MaskHolder::mask); }
};

struct Case {
  const char* name;
  const char* layers;  // layers.json, or nullptr for none
  const char* objectLayer;
  const char* mask;  // the mask's JSON list
  std::vector<std::string> errors;
  std::string layerOf;  // the object's layer name after the load
};

const std::string kFile = "content/scenes/s.json: ";
const char* const kList = R"({"layers": ["Default", "Carousel"]})";

const Case kCases[] = {
    {"declared names", kList, "Carousel", R"(["Carousel", "Default"])", {}, "Carousel"},
    {"everything", kList, "Default", R"(["Everything"])", {}, "Default"},
    {"mistyped object layer",
     kList,
     "Carousell",
     R"(["Carousel"])",
     {kFile + "objects[0].layer: no layer is called \"Carousell\" (layers.json); the object keeps its parent's"},
     "Default"},
    {"mistyped mask name",
     kList,
     "Carousel",
     R"(["Default", "Carousl"])",
     {kFile + "objects[0].components[0].mask[1]: no layer is called \"Carousl\" (layers.json)"},
     "Carousel"},
    {"no list: any name", nullptr, "Backdrop", R"(["Backdrop", "Whatever"])", {}, "Backdrop"},
    {"a broken list checks nothing",
     R"({"layers": 3})",
     "Overlay",
     R"(["Overlay"])",
     {"content/layers.json: expected {\"layers\": [names]} with 1 to 32 names; layer names go unchecked"},
     "Overlay"},
};

class LayerNames : public ::testing::TestWithParam<Case> {};

TEST_P(LayerNames, AMistypedNameIsOneLineAtLoad) {
  TypeRegistry::Register<MaskHolder>();
  const Case& c = GetParam();
  const fs::path root = fs::temp_directory_path() / ("hexpress-layers-" + std::to_string(::getpid())) / "content";
  fs::remove_all(root.parent_path());
  fs::create_directories(root / "scenes");
  if (c.layers) std::ofstream(root / "layers.json") << c.layers;
  std::ofstream(root / "scenes" / "s.json")
      << R"({"objects": [{"name": "A", "layer": ")" << c.objectLayer
      << R"(", "components": [{"type": "MaskHolder", "mask": )" << c.mask << "}]}]}";
  LogCapture log;
  {
    AssetDatabase db(root.string());
    Scene scene;
    EXPECT_TRUE(db.LoadScene(scene, "scenes/s.json"));
    EXPECT_EQ(log.Errors(), c.errors) << c.name;
    ASSERT_EQ(scene.roots().size(), 1u);
    EXPECT_EQ(Layers::LayerToName(scene.roots()[0]->layer()), c.layerOf) << c.name;
    scene.DestroyAll();
  }
  AssetDatabase none(root.parent_path().string());  // no list: the next case starts unchecked
  fs::remove_all(root.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Data, LayerNames, ::testing::ValuesIn(kCases), [](const auto& param) {
  std::string name = param.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

}  // namespace
}  // namespace hx::test
