// The pixel tests' small scene built in code, in a 270x480 window: ground, a red box in the
// middle, a sun from the upper left and a main camera a few metres back looking slightly
// down; more boxes added with Add.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/PixelFrame.h"

namespace hx::test {

class BoxSceneFrame : public PixelFrame<270, 480> {
 protected:
  MeshRenderer* Add(const char* mesh, Vec3 at, Vec3 scale, Color color) {
    GameObject* o = engine.scene().CreateObject(mesh);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->color = color;
    return r;
  }
  // Ground, a red box in the middle, a sun from the upper left and a camera a few metres
  // back looking slightly down, so the upper part of the picture is sky.
  void BuildFixture() {
    Add("Box", {0, -0.5f, 10}, {60, 1, 60}, {0.8f, 0.8f, 0.8f, 1});
    Add("Box", {0, 1, 0}, {1, 2, 1}, {1, 0, 0, 1});
    GameObject* sun = engine.scene().CreateObject("Sun");
    sun->transform().SetRotation(math::LookRotation(sunForward));
    sun->AddComponent<Light>();
    GameObject* cam = engine.scene().CreateObject("Camera");
    cam->transform().SetPosition({0, 3, -8});
    cam->transform().LookAt(Vec3(0, 1, 0));
    camera = cam->AddComponent<Camera>();
    camera->isMain = true;
  }
  const Vec3 sunForward = glm::normalize(Vec3(1, -1, 0.3f));
};

}  // namespace hx::test
