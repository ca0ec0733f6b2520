// RawImage: a whole texture in the element's rectangle, without atlas or slicing: a render
// target's picture (a 3D preview of a vehicle), or an image file under the content root.
// uvRect picks the part shown, so a texture can scroll or be cropped. A render target is
// shown with SetTexture(target.texture()).
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace hx {

class RawImage : public Graphic {
  HX_TYPE(RawImage, Graphic)

 public:
  std::string texturePath;  // under the content root; a texture set in code wins
  Vec2 uvPosition{0, 0};    // uvRect: lower-left corner and size in texture coordinates
  Vec2 uvSize{1, 1};

  static void Describe(auto& t) {
    Graphic::Describe(t);
    t.Field("texturePath", &RawImage::texturePath);
    t.Field("uvPosition", &RawImage::uvPosition);
    t.Field("uvSize", &RawImage::uvSize);
  }

  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetUvRect(Vec2 position, Vec2 size) { uvPosition = position, uvSize = size; }

  void Draw(const UiDrawContext& ctx) override;

 private:
  std::shared_ptr<Texture> texture_;
  std::string loadedPath_;
};

}  // namespace hx
