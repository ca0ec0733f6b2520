// The frame's drawing, pass by pass. Per-frame arrays (instances, batches, camera lists)
// are members that keep their capacity, so a steady frame allocates nothing; every GL
// object is made on the first frame with a context and again after a new context.
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/AllocCounter.h"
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
#include "engine/render/ParticlePass.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ScenePass.h"
#include "engine/render/Screen.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/SpritePass.h"
#include "engine/render/Texture.h"

namespace hx {

namespace {

Renderer* current = nullptr;

// A clear is the driver's work (and its allocations).
void Clear(GLbitfield buffers) {
  AllocCounter::InDriver gl;
  glClear(buffers);
}

// Light projection [-1, 1] to shadow texture [0, 1].
const Mat4 kShadowBias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);

}  // namespace

struct Renderer::Gpu {
  ScenePass scene;
  FrameBuffers frame;
  ShadowMap shadow;
  SpritePass sprites;
  ParticlePass particles;
  bool drewFrame = false;

  // CPU side of the frame; the arrays keep their capacity from frame to frame.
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

  void Release() {
    scene.Release();
    frame.Release();
    shadow.Release();
    sprites.Release();
    particles.Release();
    drewFrame = false;
  }
};

Renderer::Renderer() : gpu_(std::make_unique<Gpu>()), previous_(current) { current = this; }

Renderer::~Renderer() {
  ReleaseGpu();
  if (current == this) current = previous_;
}

Renderer* Renderer::Get() { return current; }

const Environment& Renderer::environment() const {
  if (RenderSettings* s = RenderSettings::active()) return *s;
  return defaultEnvironment_;
}

void Renderer::ReleaseGpu() { gpu_->Release(); }

void Renderer::Finish() {
  if (RenderContext::available()) glFinish();
}

void Renderer::ApplyQuality(const QualitySettings& q) {
  options_.msaaSamples = q.msaaSamples;
  options_.shadows = q.shadows != ShadowKind::None;
  options_.softShadows = q.shadows == ShadowKind::Soft;
  options_.resolutionScale = q.resolutionScale;
  options_.shadowMapSize = q.shadowMapSize;
  options_.trilinear = q.trilinear;
}

int Renderer::litProgramsBuilt() const { return gpu_->scene.litProgramsBuilt(); }
int Renderer::scenePrograms() const { return gpu_->scene.programsBuilt(); }

ShadowKind Renderer::shadowKind() const {
  return !options_.shadows ? ShadowKind::None : options_.softShadows ? ShadowKind::Soft : ShadowKind::Hard;
}

void Renderer::PrepareShaders() {
  if (!RenderContext::available()) return;
  gpu_->scene.Prepare(shadowKind());
  SpritePass::Prepare();
  ParticlePass::PrepareShader();
}

void Renderer::OnDraw() {
  if (RenderContext::available()) {
    stats_ = {};
    const ShadowKind kind = shadowKind();
    // Every pass's programs first, then the driver's compiler goes, then the frame: a
    // software rasteriser makes its code for each program at its first draw, and does it
    // in the memory the compiler held instead of beside it.
    const bool ready = gpu_->scene.Ensure(kind);
    gpu_->sprites.Ensure();
    gpu_->particles.Ensure();
    // What was started early for this frame and not taken (the level changed meanwhile).
    if (GlShader::PreparedCount() > 0) GlShader::DropPrepared();
    GlShader::ReleaseCompiler();
    if (ready) DrawFrame(kind);
  }
  Draw2D::Clear();
}

void Renderer::DrawFrame(ShadowKind shadowKind) {
  Gpu& g = *gpu_;
  const Environment& env = environment();
  Light* sunLight = Light::sun();
  // Without a light in the scene: a sun from behind the viewer's left, high in the sky.
  const Vec3 sunForward = sunLight ? sunLight->transform().forward() : glm::normalize(Vec3(0.45f, -0.80f, 0.40f));
  const Color sc = sunLight ? sunLight->color : Color{1.0f, 0.96f, 0.88f, 1};
  SunLight sun;
  sun.toSun = -sunForward;
  sun.color = Vec3(sc.r, sc.g, sc.b) * (sunLight ? sunLight->intensity : 0.7f);
  sun.shadowStrength = sunLight ? sunLight->shadowStrength : 0.6f;

  // Cameras: targets first, then the screen, each group by depth.
  // An insertion sort: stable, and unlike std::stable_sort it needs no scratch buffer.
  // A camera waiting for its target draws nothing anywhere.
  g.cameras.clear();
  for (Camera* c : Camera::All())
    if (c->draws()) g.cameras.push_back(c);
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
  const bool shadowsOn = shadowKind != ShadowKind::None && (!sunLight || sunLight->shadows) && mainCamera &&
                         mainCamera->shadows && sun.shadowStrength > 0;
  const ShadowKind receiverKind = shadowsOn ? shadowKind : ShadowKind::None;
  Mat4 lightViewProjection(1), shadowMatrix(1);
  float normalOffset = 0;
  // Only the programs with shadows sample the map: a level without them keeps none.
  const int mapSize = std::clamp(options_.shadowMapSize, 256, 4096);
  if (shadowKind == ShadowKind::None) g.shadow.Release();
  if (shadowsOn) {
    g.shadow.Ensure(mapSize);
    const uint32_t seen = mainCamera->cullingBits();
    ShadowView sv = ShadowMap::Fit(*mainCamera, sunForward, env.shadowDistance, g.queue.heightRange(seen), mapSize);
    Vec2 casterDepth(sv.depth.x, sv.depth.x);
    g.queue.CollectCasters(sv.lightView, sv.lo, sv.hi, seen, g.instances, g.casterBatches, casterDepth);
    lightViewProjection = ShadowMap::Projection(sv, casterDepth) * sv.lightView;
    shadowMatrix = kShadowBias * lightViewProjection;
    normalOffset = sv.texel * 1.5f;
  }
  const int sw = std::max(Screen::width(), 1), sh = std::max(Screen::height(), 1);
  for (Camera* cam : g.cameras) {
    // Before the frustum: a target's size is the camera's aspect. One that follows the screen
    // is a 3D view of it (the shop's carousel) and is drawn at the scene's scale, as the
    // screen frame is.
    if (RenderTarget* t = cam->targetTexture(); t && t->followsScreen())
      t->Resize(FrameBuffers::Scaled(sw, options_.resolutionScale), FrameBuffers::Scaled(sh, options_.resolutionScale));
    Gpu::View v{cam, g.opaque.size(), 0, g.transparent.size(), 0};
    g.queue.CollectView(Frustum::FromViewProjection(cam->viewProjectionMatrix()), cam->transform().position(),
                        cam->cullingBits(), g.instances, g.opaque, g.transparent);
    v.opaqueCount = g.opaque.size() - v.opaqueFirst;
    v.transparentCount = g.transparent.size() - v.transparentFirst;
    g.views.push_back(v);
  }
  g.scene.Upload(g.instances);
  const bool particlesOn = g.particles.Prepare(options_.particlesWithoutInstancing) > 0;

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);

  if (shadowsOn) {
    g.shadow.BeginDraw();
    // Back faces are culled here too: it halves the triangles the rasteriser sets up, and
    // a flat quad facing away from the sun is rare enough to not cast.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    g.scene.DrawCasters(g.casterBatches, lightViewProjection, stats_.drawCalls, stats_.triangles);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  g.frame.Ensure(sw, sh, options_.msaaSamples, options_.resolutionScale);
  const int fw = g.frame.sceneWidth(), fh = g.frame.sceneHeight();

  g.scene.SetFrame(env, sun, shadowMatrix, normalOffset, g.shadow.texture(), shadowsOn ? g.shadow.size() : 0);
  g.scene.SetTrilinear(options_.trilinear);

  bool screenCleared = false;
  for (const Gpu::View& v : g.views) {
    Camera& cam = *v.camera;
    RenderTarget* target = cam.targetTexture();
    if (target) {
      target->Bind();
      glViewport(0, 0, target->width(), target->height());
    } else {
      g.frame.BindScene();
      glViewport(0, 0, fw, fh);
    }
    const bool firstOnScreen = !target && !screenCleared;
    if (!target) screenCleared = true;
    glDepthMask(GL_TRUE);
    if (cam.clearFlags == CameraClear::SolidColor) {
      const Color& c = cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClear::Sky || firstOnScreen || target) {
      // The sky covers every pixel it can; clear so the frame never shows stale pixels.
      const Color& c = env.skyHorizonColor;
      glClearColor(c.r, c.g, c.b, 1);
      Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      Clear(GL_DEPTH_BUFFER_BIT);
    }
    const Mat4 vp = cam.viewProjectionMatrix();
    const Vec3 camPos = cam.transform().position();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // Without shadows the view draws with the programs that have no shadow lookup at all.
    const ShadowKind viewShadows = cam.shadows ? receiverKind : ShadowKind::None;
    g.scene.SetView(vp, camPos, cam.transform().forward(), cam.fog);
    g.scene.DrawLit(g.opaque, v.opaqueFirst, v.opaqueCount, viewShadows, stats_.drawCalls, stats_.triangles);
    if (cam.clearFlags == CameraClear::Sky) g.scene.DrawSky(env, sun, vp, camPos, stats_.drawCalls, stats_.triangles);

    if (v.transparentCount) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      g.scene.DrawLit(g.transparent, v.transparentFirst, v.transparentCount, viewShadows, stats_.drawCalls,
                      stats_.triangles);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    if (particlesOn && !target)
      g.particles.Draw(Frustum::FromViewProjection(vp), cam.cullingBits(), vp, cam.transform().right(),
                       cam.transform().up(), stats_.drawCalls, stats_.triangles);
  }
  if (!screenCleared) {
    g.frame.BindScene();
    glViewport(0, 0, fw, fh);
    const Color& c = env.skyHorizonColor;
    glClearColor(c.r, c.g, c.b, 1);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);

  const uint32_t sceneTexture = g.frame.ResolveToTexture();
  glViewport(0, 0, sw, sh);
  stats_.drawCalls += g.sprites.Draw(sw, sh, g.scene.whiteTexture(), sceneTexture, stats_.triangles);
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
  TypeRegistry::Register<ParticleSystem>();
}

}  // namespace hx
