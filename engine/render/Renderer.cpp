// The frame's drawing, pass by pass. Per-frame arrays (instances, batches, camera lists)
// are members that keep their capacity, so a steady frame allocates nothing; every GL
// object is made on the first frame with a context and again after a new context.
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/FrameBuffers.h"
#include "engine/render/GlShader.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Screen.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpritePass.h"
#include "engine/render/Texture.h"

namespace hx {

namespace {

Renderer* current = nullptr;

Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// Cells per side of the sky's screen grid.
constexpr int kSkyGrid = 24;

// Light projection [-1, 1] to shadow texture [0, 1].
const Mat4 kShadowBias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);

}  // namespace

struct Renderer::Gpu {
  uint32_t generation = 0;
  // The lit program in two variants: flat colour, and colour times a texture.
  struct Lit {
    GlShader shader;
    int viewProjection, shadowMatrix, normalOffset, mainTexture, shadowMap, sunDirection, sunColor, ambientSky,
        ambientGround, cameraPosition, cameraForward, fogColor, fog, shadowFade, shadowTexel, shadowStrength,
        receiveShadows;
    bool Build(const char* name, const std::string& defines) {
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
      receiveShadows = shader.Uniform("uReceiveShadows");
      return true;
    }
  };
  Lit plain, textured;
  int builtTaps = 0;
  GlShader depth, sky;
  struct {
    int viewProjection;
  } ud{};
  struct {
    int inverseViewProjection, cameraPosition, skyTop, skyHorizon, ground, sunDirection, sunColor, grid;
  } us{};
  uint32_t instanceBuffer = 0;
  size_t instanceCapacity = 0;
  uint32_t emptyVao = 0;
  uint32_t white = 0;
  FrameBuffers frame;
  ShadowMap shadow;
  SpritePass sprites;
  bool drewFrame = false;

  // CPU side of the frame.
  RenderQueue queue;
  std::vector<InstanceData> instances;
  std::vector<DrawBatch> casterBatches;
  struct View {
    Camera* camera;
    size_t opaqueFirst, opaqueCount, transparentFirst, transparentCount;
  };
  std::vector<View> views;
  std::vector<DrawBatch> opaque, transparent;
  std::vector<Camera*> cameras;

  // Frame constants.
  Mat4 shadowMatrix{1};
  float normalOffset = 0;
  bool shadowsOn = false;

  void Release() {
    if (RenderContext::available() && generation == RenderContext::generation()) {
      if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
      if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
      if (white) glDeleteTextures(1, &white);
      plain.shader.Release();
      textured.shader.Release();
      depth.Release();
      sky.Release();
    }
    instanceBuffer = emptyVao = white = 0;
    instanceCapacity = 0;
    frame.Release();
    shadow.Release();
    sprites.Release();
    generation = 0;
    drewFrame = false;
  }

  bool Ensure(int shadowTaps) {
    if (generation == RenderContext::generation() && builtTaps == shadowTaps)
      return plain.shader.ok() && textured.shader.ok() && depth.ok() && sky.ok();
    if (generation != RenderContext::generation()) {
      instanceBuffer = emptyVao = white = 0;
      instanceCapacity = 0;
    }
    const bool fresh = generation != RenderContext::generation();
    generation = RenderContext::generation();
    builtTaps = shadowTaps;
    const std::string taps = "#define HX_SHADOW_TAPS " + std::to_string(shadowTaps) + "\n";
    plain.Build("lit", taps);
    textured.Build("lit textured", taps + "#define HX_TEXTURED 1\n");
    if (!fresh) return plain.shader.ok() && textured.shader.ok() && depth.ok() && sky.ok();
    if (depth.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment))
      ud.viewProjection = depth.Uniform("uViewProjection");
    if (sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment)) {
      us.inverseViewProjection = sky.Uniform("uInverseViewProjection");
      us.cameraPosition = sky.Uniform("uCameraPosition");
      us.skyTop = sky.Uniform("uSkyTop");
      us.skyHorizon = sky.Uniform("uSkyHorizon");
      us.ground = sky.Uniform("uGround");
      us.sunDirection = sky.Uniform("uSunDirection");
      us.sunColor = sky.Uniform("uSunColor");
      us.grid = sky.Uniform("uGrid");
    }
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return plain.shader.ok() && textured.shader.ok() && depth.ok() && sky.ok();
  }

  void Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = instances.size() * sizeof(InstanceData);
    if (bytes > instanceCapacity) {
      instanceCapacity = std::max(bytes * 3 / 2, size_t(64 * 1024));
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
  }

  // Binds the mesh and points the instance attributes at the batch's slice.
  void BindBatch(const DrawBatch& b) {
    glBindVertexArray(b.mesh->GlVertexArray());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(InstanceData);
    const size_t base = size_t(b.first) * sizeof(InstanceData);
    for (GLuint i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(3 + i);
      glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * sizeof(Vec4)));
      glVertexAttribDivisor(3 + i, 1);
    }
  }

  void DrawBatches(const std::vector<DrawBatch>& batches, size_t first, size_t count, bool litPass, Stats& stats) {
    const Lit* using_ = nullptr;
    for (size_t i = first; i < first + count; ++i) {
      const DrawBatch& b = batches[i];
      if (litPass) {
        const uint32_t tex = b.texture ? b.texture->GlName() : 0;
        const Lit* want = tex ? &textured : &plain;
        if (want != using_) {
          using_ = want;
          want->shader.Use();
        }
        if (tex) {
          glActiveTexture(GL_TEXTURE0);
          glBindTexture(GL_TEXTURE_2D, tex);
        }
        glUniform1f(want->receiveShadows, b.receiveShadows && shadowsOn ? 1.0f : 0.0f);
      }
      BindBatch(b);
      glDrawArraysInstanced(GL_TRIANGLES, 0, GLsizei(b.mesh->vertices().size()), GLsizei(b.count));
      ++stats.drawCalls;
      stats.triangles += int64_t(b.mesh->triangleCount()) * b.count;
    }
  }

  // Constants of the frame, for both lit variants.
  void SetFrameUniforms(const Environment& env, Vec3 toSun, Vec3 sunColor, float shadowStrength) {
    const Vec3 ambSky = Rgb(env.ambientSkyColor), ambGround = Rgb(env.ambientGroundColor), fog = Rgb(env.fogColor);
    const float texel = shadow.size() > 0 ? 1.0f / float(shadow.size()) : 0.0f;
    // Both ramps as distance * x + y: 0 at their start, 1 at their end.
    auto ramp = [](float start, float end) {
      const float span = std::max(end - start, 1e-3f);
      return Vec2(1.0f / span, -start / span);
    };
    const Vec2 fogLine = env.fog ? ramp(env.fogStart, env.fogEnd) : Vec2(0, 0);
    const Vec2 fadeLine = ramp(env.shadowDistance * 0.8f, env.shadowDistance);
    for (Lit* l : {&plain, &textured}) {
      l->shader.Use();
      glUniform1i(l->mainTexture, 0);
      glUniform1i(l->shadowMap, 1);
      glUniformMatrix4fv(l->shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
      glUniform1f(l->normalOffset, normalOffset);
      glUniform3fv(l->sunDirection, 1, glm::value_ptr(toSun));
      glUniform3fv(l->sunColor, 1, glm::value_ptr(sunColor));
      glUniform3fv(l->ambientSky, 1, glm::value_ptr(ambSky));
      glUniform3fv(l->ambientGround, 1, glm::value_ptr(ambGround));
      glUniform3fv(l->fogColor, 1, glm::value_ptr(fog));
      glUniform2fv(l->fog, 1, glm::value_ptr(fogLine));
      glUniform2fv(l->shadowFade, 1, glm::value_ptr(fadeLine));
      glUniform1f(l->shadowTexel, texel);
      glUniform1f(l->shadowStrength, std::clamp(shadowStrength, 0.0f, 1.0f));
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow.texture());
    glActiveTexture(GL_TEXTURE0);
  }

  void SetViewUniforms(const Mat4& vp, Vec3 cameraPosition, Vec3 cameraForward) {
    for (Lit* l : {&plain, &textured}) {
      l->shader.Use();
      glUniformMatrix4fv(l->viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
      glUniform3fv(l->cameraPosition, 1, glm::value_ptr(cameraPosition));
      glUniform3fv(l->cameraForward, 1, glm::value_ptr(cameraForward));
    }
  }
};

Renderer::Renderer() : gpu_(std::make_unique<Gpu>()), previous_(current) { current = this; }

Renderer::~Renderer() {
  ReleaseGpu();
  if (current == this) current = previous_;
}

Renderer* Renderer::Instance() { return current; }

const Environment& Renderer::environment() const {
  if (RenderSettings* s = RenderSettings::active()) return *s;
  return defaultEnvironment_;
}

void Renderer::ReleaseGpu() { gpu_->Release(); }

void Renderer::Finish() {
  if (RenderContext::available()) glFinish();
}

void Renderer::OnDraw() {
  if (RenderContext::available()) {
    stats_ = {};
    if (gpu_->Ensure(options_.softShadows ? 4 : 1)) DrawFrame();
  }
  Draw2D::Clear();
}

void Renderer::DrawFrame() {
  Gpu& g = *gpu_;
  const Environment& env = environment();
  Light* sunLight = Light::sun();
  // Without a light in the scene: a sun from behind the viewer's left, high in the sky.
  const Vec3 sunForward = sunLight ? sunLight->transform().forward()
                                   : glm::normalize(Vec3(0.45f, -0.80f, 0.40f));
  const Vec3 toSun = -sunForward;
  const Color sc = sunLight ? sunLight->color : Color{1.0f, 0.96f, 0.88f, 1};
  const float intensity = sunLight ? sunLight->intensity : 0.7f;
  const Vec3 sunColor = Rgb(sc) * intensity;
  const float shadowStrength = sunLight ? sunLight->shadowStrength : 0.6f;

  // Cameras: targets first, then the screen, each group by depth.
  // An insertion sort: stable, and unlike std::stable_sort it needs no scratch buffer.
  g.cameras.assign(Camera::All().begin(), Camera::All().end());
  auto before = [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < g.cameras.size(); ++i)
    for (size_t j = i; j > 0 && before(g.cameras[j], g.cameras[j - 1]); --j) std::swap(g.cameras[j], g.cameras[j - 1]);

  g.queue.Refresh();
  g.instances.clear();
  g.casterBatches.clear();
  g.opaque.clear();
  g.transparent.clear();
  g.views.clear();

  // Shadow casters around what the main camera sees.
  Camera* mainCamera = Camera::main();
  g.shadowsOn = options_.shadows && (!sunLight || sunLight->shadows) && mainCamera && shadowStrength > 0;
  Mat4 lightViewProjection(1);
  if (g.shadowsOn) {
    const int mapSize = std::clamp(options_.shadowMapSize, 256, 4096);
    ShadowView sv = ShadowMap::Fit(*mainCamera, sunForward, env.shadowDistance, g.queue.heightRange(), mapSize);
    Vec2 casterDepth(sv.depth.x, sv.depth.x);
    g.queue.CollectCasters(sv.lightView, sv.lo, sv.hi, g.instances, g.casterBatches, casterDepth);
    lightViewProjection = ShadowMap::Projection(sv, casterDepth) * sv.lightView;
    g.shadowMatrix = kShadowBias * lightViewProjection;
    g.normalOffset = sv.texel * 1.5f;
    g.shadow.Ensure(mapSize);
  }
  for (Camera* cam : g.cameras) {
    Gpu::View v{cam, g.opaque.size(), 0, g.transparent.size(), 0};
    g.queue.CollectView(Frustum::FromViewProjection(cam->viewProjectionMatrix()), cam->transform().position(),
                        g.instances, g.opaque, g.transparent);
    v.opaqueCount = g.opaque.size() - v.opaqueFirst;
    v.transparentCount = g.transparent.size() - v.transparentFirst;
    g.views.push_back(v);
  }
  g.Upload();

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);

  if (g.shadowsOn) {
    g.shadow.BeginDraw();
    // Back faces are culled here too: it halves the triangles the rasteriser sets up, and
    // a flat quad facing away from the sun is rare enough to not cast.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    g.depth.Use();
    glUniformMatrix4fv(g.ud.viewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    g.DrawBatches(g.casterBatches, 0, g.casterBatches.size(), false, stats_);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  const int sw = std::max(Screen::width(), 1), sh = std::max(Screen::height(), 1);
  g.frame.Ensure(sw, sh, options_.msaaSamples);

  g.SetFrameUniforms(env, toSun, sunColor, shadowStrength);

  bool screenCleared = false;
  for (const Gpu::View& v : g.views) {
    Camera& cam = *v.camera;
    RenderTarget* target = cam.targetTexture();
    if (target) {
      target->Bind();
      glViewport(0, 0, target->width(), target->height());
    } else {
      g.frame.BindScene();
      glViewport(0, 0, sw, sh);
    }
    const bool firstOnScreen = !target && !screenCleared;
    if (!target) screenCleared = true;
    glDepthMask(GL_TRUE);
    if (cam.clearFlags == CameraClear::SolidColor) {
      const Color& c = cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClear::Sky || firstOnScreen || target) {
      // The sky covers every pixel it can; clear so the frame never shows stale pixels.
      const Color& c = env.skyHorizonColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    const Mat4 vp = cam.viewProjectionMatrix();
    const Vec3 camPos = cam.transform().position();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    g.SetViewUniforms(vp, camPos, cam.transform().forward());
    g.DrawBatches(g.opaque, v.opaqueFirst, v.opaqueCount, true, stats_);

    if (cam.clearFlags == CameraClear::Sky) {
      glDepthMask(GL_FALSE);
      g.sky.Use();
      const Mat4 inv = glm::inverse(vp);
      glUniformMatrix4fv(g.us.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inv));
      glUniform3fv(g.us.cameraPosition, 1, glm::value_ptr(camPos));
      const Vec3 top = Rgb(env.skyTopColor), horizon = Rgb(env.skyHorizonColor), ground = Rgb(env.groundColor);
      glUniform3fv(g.us.skyTop, 1, glm::value_ptr(top));
      glUniform3fv(g.us.skyHorizon, 1, glm::value_ptr(horizon));
      glUniform3fv(g.us.ground, 1, glm::value_ptr(ground));
      glUniform3fv(g.us.sunDirection, 1, glm::value_ptr(toSun));
      glUniform3fv(g.us.sunColor, 1, glm::value_ptr(sunColor));
      glUniform1i(g.us.grid, kSkyGrid);
      glBindVertexArray(g.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, kSkyGrid * kSkyGrid * 6);
      ++stats_.drawCalls;
      stats_.triangles += kSkyGrid * kSkyGrid * 2;
      glDepthMask(GL_TRUE);
    }
    if (v.transparentCount) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      g.DrawBatches(g.transparent, v.transparentFirst, v.transparentCount, true, stats_);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
  }
  if (!screenCleared) {
    g.frame.BindScene();
    glViewport(0, 0, sw, sh);
    const Color& c = env.skyHorizonColor;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);

  g.frame.ResolveToWindow();
  stats_.drawCalls += g.sprites.Draw(sw, sh, g.white, stats_.triangles);
  g.drewFrame = true;
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  Gpu& g = *gpu_;
  if (!RenderContext::available() || !g.drewFrame || !g.frame.ready()) return false;
  width = g.frame.width();
  height = g.frame.height();
  std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);  // the back buffer, before the swap
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(bottomUp.size());
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.data() + size_t(height - 1 - y) * row, row, rgba.data() + size_t(y) * row);
  return true;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    LogError("Renderer: no drawn frame to save as " + path);
    return false;
  }
  // Opaque on disk: the frame's alpha is whatever blending left there.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
    LogError("Renderer: cannot write " + path);
    return false;
  }
  return true;
}

void RegisterRenderTypes() {
  TypeRegistry::Register<MeshRenderer>();
  TypeRegistry::Register<Camera>();
  TypeRegistry::Register<Light>();
  TypeRegistry::Register<RenderSettings>();
}

}  // namespace hx
