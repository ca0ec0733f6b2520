// A texture as one quad, loaded on first draw when named by path.
#include "engine/ui/RawImage.h"

#include "engine/render/Assets.h"
#include "engine/ui/RectTransform.h"

namespace hx {

void RawImage::Draw(const UiDrawContext& ctx) {
  if (!texturePath.empty() && texturePath != loadedPath_) {
    loadedPath_ = texturePath;
    if (auto t = Assets::LoadTexture(texturePath)) texture_ = std::move(t);
  }
  const Color c = FinalColor(ctx);
  const Rect& r = ctx.rect->rect();
  if (c.a <= 0 || r.size.x <= 0 || r.size.y <= 0) return;
  EmitQuad(ctx, texture_.get(), r.min, r.max(), uvPosition, uvPosition + uvSize, c);
}

}  // namespace hx
