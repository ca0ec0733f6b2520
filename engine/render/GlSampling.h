// How the bound 2D texture is sampled: filters, and edges clamped (every texture of ours is
// clamped: sprites, atlases, render targets and the shadow map would bleed otherwise).
// Values are GL enums, passed as plain integers so this header stays free of GL.
#pragma once

namespace hx::gl {

void SampleClamped(int minFilter, int magFilter);

}  // namespace hx::gl
