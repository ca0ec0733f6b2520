// The renderer's shader bodies (no #version line; GlShader adds it). Attribute slots are
// fixed: 0 position, 1 normal, 2 uv, 3-6 the instance's model matrix columns, 7 its colour.
#pragma once

namespace hx::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const k2DVertex;
extern const char* const k2DFragment;
extern const char* const k2DMaskFragment;
extern const char* const kCopyFragment;
// Camera-facing particle quads from gl_VertexID; the shape is cut out per pixel.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace hx::shaders
