// Programs, uniforms and instanced draws of the 3D scene.
#include "engine/render/ScenePass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/AllocCounter.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

namespace hx {

namespace {

// Cells per side of the sky's screen grid.
constexpr int kSkyGrid = 24;

Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// A ramp as depth * x + y: 0 at its start, 1 at its end.
Vec2 Ramp(float start, float end) {
  // The span is at least 0.001, so equal or reversed ends give a steep step and no division by
  // zero. Start 30 and end 110 give x = 0.0125 and y = -0.375, which is 0 at depth 30 and 1 at
  // depth 110.
  const float span = std::max(end - start, 1e-3f);
  return {1.0f / span, -start / span};
}

// The defines of a lit program variant.
std::string LitDefines(ShadowKind shadows, bool textured) {
  // Indexed by the enum's value, so the order has to match that of ShadowKind, as it does for the
  // names in BuildLit.
  static constexpr int kTaps[] = {0, 1, 4};  // by shadow kind
  // Prepare and BuildLit both take their defines from here, so a program started early has the
  // same text as the one built later.
  return "#define HX_SHADOW_TAPS " + std::to_string(kTaps[int(shadows)]) + "\n" +
         (textured ? "#define HX_TEXTURED 1\n" : "");
}

}  // namespace

// Uniform locations belong to one linked program, so each variant looks up its own after it is
// built. When the build fails the locations are left as they were; SetFrame and SetView test
// shader.ok() before using them.
bool ScenePass::Lit::Build(const std::string& name, const std::string& defines) {
  if (!shader.Build(name, shaders::kLitVertex, shaders::kLitFragment, defines)) return false;
  viewProjection = shader.Uniform("uViewProjection");
  shadowMatrix = shader.Uniform("uShadowMatrix");
  normalOffset = shader.Uniform("uNormalOffset");
  mainTexture = shader.Uniform("uMainTexture");
  shadowMap = shader.Uniform("uShadowMap");
  sunDirection = shader.Uniform("uSunDirection");
  sunColor = shader.Uniform("uSunColor");
  ambientSky = shader.Uniform("uAmbientSky");
  ambientGround = shader.Uniform("uAmbientGround");
  cameraPosition = shader.Uniform("uCameraPosition");
  cameraForward = shader.Uniform("uCameraForward");
  fogColor = shader.Uniform("uFogColor");
  fog = shader.Uniform("uFog");
  shadowFade = shader.Uniform("uShadowFade");
  shadowTexel = shader.Uniform("uShadowTexel");
  shadowStrength = shader.Uniform("uShadowStrength");
  return true;
}

ScenePass::~ScenePass() { Release(); }

void ScenePass::Release() {
  // Only objects of the current context may be deleted here; the names are cleared below in either
  // case.
  if (RenderContext::available() && generation_ == RenderContext::generation()) {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (white_) glDeleteTextures(1, &white_);
    if (bilinear_) glDeleteSamplers(1, &bilinear_);
    for (auto& kind : lit_)
      for (Lit& l : kind) l.shader.Release();
    depth_.Release();
    sky_.Release();
  }
  instanceBuffer_ = emptyVao_ = white_ = bilinear_ = 0;
  // A new buffer starts without storage, and capacity 0 makes the next Upload with instances
  // allocate some before it writes.
  instanceCapacity_ = 0;
  generation_ = 0;
}

int ScenePass::litProgramsBuilt() const {
  int n = 0;
  for (const auto& kind : lit_)
    for (const Lit& l : kind) n += l.shader.ok() ? 1 : 0;
  return n;
}

int ScenePass::programsBuilt() const { return litProgramsBuilt() + (depth_.ok() ? 1 : 0) + (sky_.ok() ? 1 : 0); }

// Builds the plain and the textured variant of one shadow kind. The second is tried even when the
// first fails, and the result is true only when both built.
bool ScenePass::BuildLit(ShadowKind shadows) {
  static constexpr const char* kNames[kShadowKinds] = {"lit", "lit hard shadows", "lit soft shadows"};
  const std::string name = kNames[int(shadows)];
  const bool plain = LitFor(shadows, false).Build(name, LitDefines(shadows, false));
  const bool textured = LitFor(shadows, true).Build(name + " textured", LitDefines(shadows, true));
  return plain && textured;
}

// Starts the programs that Ensure builds in a fresh context, so the two sets must stay in step.
// The lit pair without shadows is in both whatever the setting, because batches that receive no
// shadows draw with it.
void ScenePass::Prepare(ShadowKind shadows) const {
  auto lit = [](ShadowKind kind) {
    for (const bool textured : {false, true})
      GlShader::Prepare(shaders::kLitVertex, shaders::kLitFragment, LitDefines(kind, textured));
  };
  lit(ShadowKind::None);
  if (shadows != ShadowKind::None) {
    lit(shadows);
    GlShader::Prepare(shaders::kDepthVertex, shaders::kDepthFragment);
  }
  GlShader::Prepare(shaders::kSkyVertex, shaders::kSkyFragment);
}

bool ScenePass::BuildDepth() {
  if (!depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment)) return false;
  depthViewProjection_ = depth_.Uniform("uViewProjection");
  return true;
}

// Has to succeed before the frame is drawn: OnDraw skips DrawFrame when this returns false, which
// happens when any program needed for this shadow kind is missing. A new context has everything
// remade; otherwise only what a changed shadow kind newly needs is built.
bool ScenePass::Ensure(ShadowKind shadows) {
  auto built = [&](ShadowKind k) { return LitFor(k, false).shader.ok() && LitFor(k, true).shader.ok(); };
  const bool casters = shadows != ShadowKind::None;
  auto ok = [&] { return built(ShadowKind::None) && built(shadows) && (!casters || depth_.ok()) && sky_.ok(); };
  const bool fresh = generation_ != RenderContext::generation();
  // In the same context, going from no shadows to soft ones builds the soft lit pair and the
  // caster program here, and going back builds nothing, since the pair without shadows already
  // exists.
  if (!fresh) {
    // A kind that failed once is not compiled again every frame.
    if (!built(shadows) && !LitFor(shadows, false).shader.tried()) BuildLit(shadows);
    if (casters && !depth_.tried()) BuildDepth();
    return ok();
  }
  // Names of an older context are dead.
  instanceBuffer_ = emptyVao_ = white_ = bilinear_ = 0;
  instanceCapacity_ = 0;
  for (auto& kind : lit_)
    for (Lit& l : kind) l.shader.Forget();
  depth_.Forget();
  sky_.Forget();
  generation_ = RenderContext::generation();
  // What a level without shadows never draws with is not compiled: a software rasteriser's
  // driver keeps every program (and the code made for it) for the context's life.
  BuildLit(ShadowKind::None);
  if (casters) {
    BuildLit(shadows);
    BuildDepth();
  }
  if (sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment)) {
    sky.inverseViewProjection = sky_.Uniform("uInverseViewProjection");
    sky.cameraPosition = sky_.Uniform("uCameraPosition");
    sky.skyTop = sky_.Uniform("uSkyTop");
    sky.skyHorizon = sky_.Uniform("uSkyHorizon");
    sky.ground = sky_.Uniform("uGround");
    sky.sunDirection = sky_.Uniform("uSunDirection");
    sky.sunColor = sky_.Uniform("uSunColor");
    sky.grid = sky_.Uniform("uGrid");
  }
  glGenBuffers(1, &instanceBuffer_);
  // The sky is drawn without vertex attributes, but a core profile still demands a bound vertex
  // array.
  glGenVertexArrays(1, &emptyVao_);
  glGenSamplers(1, &bilinear_);
  // While bound, a sampler object replaces the texture's own filter and wrap settings, so
  // trilinear filtering can be switched off without changing each texture. That is why the wrap
  // modes are set here as well.
  glSamplerParameteri(bilinear_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glSamplerParameteri(bilinear_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(bilinear_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(bilinear_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return ok();
}

// Puts the instances of the whole frame, shadow casters and every camera's batches alike, into one
// buffer. Batches find theirs by index, so this has to run before the first draw.
void ScenePass::Upload(const std::vector<InstanceData>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = instances.size() * sizeof(InstanceData);
  if (bytes > instanceCapacity_) {  // grows only, so a steady frame re-uses it
    // Reserves half as much again, and at least 64 KiB, so small growth does not reallocate each
    // time: 100,000 bytes reserve 150,000, while 10,000 bytes reserve 65,536.
    instanceCapacity_ = std::max(bytes * 3 / 2, size_t(64 * 1024));
    AllocCounter::InDriver gl;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) {
    AllocCounter::InDriver gl;
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
  }
}

// Sets what all cameras of the frame share. Each program stores its own uniform values, so every
// built variant gets them, as DrawLit may switch variants between batches. Call it before SetView,
// which reads fogLine_.
void ScenePass::SetFrame(const Environment& env, const SunLight& sun, const Mat4& shadowMatrix, float normalOffset,
                         uint32_t shadowTexture, int shadowSize) {
  const Vec3 ambSky = Rgb(env.ambientSkyColor), ambGround = Rgb(env.ambientGroundColor), fog = Rgb(env.fogColor);
  // The ramp (0, 0) is 0 at every depth, which turns fog off without a further program variant.
  const Vec2 fogLine = env.fog ? Ramp(env.fogStart, env.fogEnd) : Vec2(0, 0);
  fogLine_ = fogLine;
  // Shadows fade over the last fifth of their distance: with 45, from depth 36 to 45.
  const Vec2 fadeLine = Ramp(env.shadowDistance * 0.8f, env.shadowDistance);
  // Size 0 means the frame has no shadow map; the check avoids dividing by it.
  const float texel = shadowSize > 0 ? 1.0f / float(shadowSize) : 0.0f;
  for (auto& kind : lit_)
    for (Lit& lit : kind) {
      if (!lit.shader.ok()) continue;
      Lit* l = &lit;
      l->shader.Use();
      // Sampler uniforms take texture unit numbers, not GL names: unit 0 for the batch's texture,
      // unit 1 for the shadow map bound at the end.
      glUniform1i(l->mainTexture, 0);
      glUniform1i(l->shadowMap, 1);
      glUniformMatrix4fv(l->shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
      glUniform1f(l->normalOffset, normalOffset);
      glUniform3fv(l->sunDirection, 1, glm::value_ptr(sun.toSun));
      glUniform3fv(l->sunColor, 1, glm::value_ptr(sun.color));
      glUniform3fv(l->ambientSky, 1, glm::value_ptr(ambSky));
      glUniform3fv(l->ambientGround, 1, glm::value_ptr(ambGround));
      glUniform3fv(l->fogColor, 1, glm::value_ptr(fog));
      glUniform2fv(l->fog, 1, glm::value_ptr(fogLine));
      glUniform2fv(l->shadowFade, 1, glm::value_ptr(fadeLine));
      glUniform1f(l->shadowTexel, texel);
      glUniform1f(l->shadowStrength, std::clamp(sun.shadowStrength, 0.0f, 1.0f));
    }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // glBindTexture acts on the active unit, so leaving unit 1 active would let a later bind replace
  // the shadow map.
  glActiveTexture(GL_TEXTURE0);
}

// Call once per camera, before its DrawLit calls, since the values stay in the programs until the
// next camera's. The camera's flag can only take fog away: with the environment's fog off,
// fogLine_ is already (0, 0).
void ScenePass::SetView(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 cameraForward, bool fog) {
  const Vec2 fogLine = fog ? fogLine_ : Vec2(0, 0);
  for (auto& kind : lit_)
    for (Lit& lit : kind) {
      if (!lit.shader.ok()) continue;
      Lit* l = &lit;
      l->shader.Use();
      glUniformMatrix4fv(l->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniform3fv(l->cameraPosition, 1, glm::value_ptr(cameraPosition));
      glUniform3fv(l->cameraForward, 1, glm::value_ptr(cameraForward));
      glUniform2fv(l->fog, 1, glm::value_ptr(fogLine));
    }
}

// Aims the mesh's vertex array at this batch's part of the instance buffer. The vertex array
// remembers these pointers, and batches with the same mesh share it, so they are set again before
// every draw.
void ScenePass::BindBatch(const DrawBatch& b) {
  glBindVertexArray(b.mesh->GlVertexArray());
  // glVertexAttribPointer records the buffer bound at the time of the call, so this bind must come
  // before the loop.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei stride = sizeof(InstanceData);
  // glDrawArraysInstanced counts instances from 0, so the batch's start goes into the pointers
  // instead: a batch with first 10 begins ten strides into the buffer.
  const size_t base = size_t(b.first) * sizeof(InstanceData);
  for (GLuint i = 0; i < 5; ++i) {  // four model matrix columns, then the colour
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * sizeof(Vec4)));
    // Divisor 1 steps the attribute once per instance rather than once per vertex.
    glVertexAttribDivisor(3 + i, 1);
  }
}

// Draws the batches in the order given, which blended ones depend on. Needs Upload, SetFrame and
// SetView done for this camera.
void ScenePass::DrawLit(const std::vector<DrawBatch>& batches, size_t first, size_t count, ShadowKind shadows,
                        int& drawCalls, int64_t& triangles) {
  const Lit* inUse = nullptr;
  uint32_t sampler = 0;
  for (size_t i = first; i < first + count; ++i) {
    const DrawBatch& b = batches[i];
    const uint32_t tex = b.texture ? b.texture->GlName() : 0;
    // A batch that receives no shadows takes the variant without them even in a frame with soft
    // shadows, and a GL name of 0 counts as untextured.
    const Lit* want = &LitFor(b.receiveShadows ? shadows : ShadowKind::None, tex != 0);
    if (want != inUse) {
      inUse = want;
      want->shader.Use();
    }
    if (tex) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex);
      // Only a texture with mip levels: the sampler's filter would leave another incomplete.
      const uint32_t wantSampler = !trilinear_ && b.texture->mipmapped() ? bilinear_ : 0;
      // The local variable mirrors what is bound to unit 0, so GL is called only on a change;
      // sampler 0 hands filtering back to the texture's own settings.
      if (wantSampler != sampler) glBindSampler(0, sampler = wantSampler);
    }
    BindBatch(b);
    {
      AllocCounter::InDriver gl;
      glDrawArraysInstanced(GL_TRIANGLES, 0, GLsizei(b.mesh->vertices().size()), GLsizei(b.count));
    }
    ++drawCalls;
    // Widened before the multiplication so that a large batch cannot overflow an int. A
    // 500-triangle mesh with 40 instances adds 20,000 triangles but one draw call.
    triangles += int64_t(b.mesh->triangleCount()) * b.count;
  }
  // A sampler stays bound after this method and would override the filters of whatever is next
  // drawn from unit 0.
  if (sampler) glBindSampler(0, 0);
}

// Uses only the depth program, so it can run before SetFrame and SetView, but Upload must have run
// and the shadow map must be the bound target. Ensure builds that program only for a shadow kind
// other than None.
void ScenePass::DrawCasters(const std::vector<DrawBatch>& batches, const Mat4& lightViewProjection, int& drawCalls,
                            int64_t& triangles) {
  depth_.Use();
  glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  for (const DrawBatch& b : batches) {
    BindBatch(b);
    {
      AllocCounter::InDriver gl;
      glDrawArraysInstanced(GL_TRIANGLES, 0, GLsizei(b.mesh->vertices().size()), GLsizei(b.count));
    }
    ++drawCalls;
    triangles += int64_t(b.mesh->triangleCount()) * b.count;
  }
}

void ScenePass::DrawSky(const Environment& env, const SunLight& sun, const Mat4& viewProjection, Vec3 cameraPosition,
                        int& drawCalls, int64_t& triangles) {
  // The sky leaves the depth buffer alone, so transparent surfaces and particles drawn after it
  // are tested against the opaque geometry only.
  glDepthMask(GL_FALSE);
  sky_.Use();
  // Takes points on the screen back into the world, the reverse of the camera's transform.
  const Mat4 inv = glm::inverse(viewProjection);
  glUniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(sky.cameraPosition, 1, glm::value_ptr(cameraPosition));
  const Vec3 top = Rgb(env.skyTopColor), horizon = Rgb(env.skyHorizonColor), ground = Rgb(env.groundColor);
  glUniform3fv(sky.skyTop, 1, glm::value_ptr(top));
  glUniform3fv(sky.skyHorizon, 1, glm::value_ptr(horizon));
  glUniform3fv(sky.ground, 1, glm::value_ptr(ground));
  glUniform3fv(sky.sunDirection, 1, glm::value_ptr(sun.toSun));
  glUniform3fv(sky.sunColor, 1, glm::value_ptr(sun.color));
  glUniform1i(sky.grid, kSkyGrid);
  glBindVertexArray(emptyVao_);
  {
    AllocCounter::InDriver gl;
    // Each grid cell is two triangles, so 24 by 24 cells make 3,456 vertices and 1,152 triangles.
    // The shader is given the same cell count through the grid uniform, and the two must agree.
    glDrawArrays(GL_TRIANGLES, 0, kSkyGrid * kSkyGrid * 6);
  }
  ++drawCalls;
  triangles += kSkyGrid * kSkyGrid * 2;
  glDepthMask(GL_TRUE);
}

}  // namespace hx
