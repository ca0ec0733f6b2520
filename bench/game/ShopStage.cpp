// The shop for the benchmark: the popup list's "shop_popup" first, else a stage of our own
// in the same shape (what the popup sets up: layer, camera, target, raw image).
#include "bench/game/ShopStage.h"

#include <memory>

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Record.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ApplicationContext.h"
#include "game/core/Configs.h"
#include "game/core/GlobalConfigs.h"
#include "game/ui/PopupWindowController.h"

namespace hexpress::bench {
namespace {

// Four couriers in a row below the city, the middle one full size, seen by their own camera.
bool BuildStage() {
  // Both lookups may come back null: without an application context there are no configs, and the
  // check below then gives up before anything is created in the scene.
  auto* ctx = ApplicationContext::In(hx::ActiveScene());
  const GlobalConfigs* configs = ctx ? ctx->globalConfigs.Get() : nullptr;
  hx::GameObject* canvas = hx::Find("PopupCanvas");
  if (!configs || configs->playerConfigs.empty() || !canvas) return false;
  hx::GameObject* stage = hx::ActiveScene().CreateObject("ShopStage");
  stage->SetLayer(hx::Layers::NameToLayer("Carousel"));
  stage->transform().SetPosition({0, -200, 0});
  int placed = 0;
  for (const UnitConfig* courier : configs->playerConfigs) {
    // A record without a skin or a skin root is skipped before the counter moves, so the row
    // closes up and leaves no gap.
    if (!courier || !courier->skin || !courier->skin->root()) continue;
    // The counter is raised here, after its old value is used: slots land at x = 0, 1.6, 3.2, 4.8.
    // The scale test below therefore sees 2 for the second slot, the one at x = 1.6 that the
    // camera faces.
    const float x = 1.6f * float(placed++);
    hx::GameObject* slot = hx::ActiveScene().CreateObject("Slot_" + courier->ID, &stage->transform());
    slot->transform().SetLocalPosition({x, 0, 0});
    slot->transform().SetLocalEulerAngles({5, 170, -2});
    slot->transform().SetLocalScale(hx::Vec3(placed == 2 ? 1.0f : 0.5f));
    hx::Instantiate(*courier->skin->root(), &slot->transform(), false);
  }
  if (placed == 0) return false;
  hx::GameObject* eye = hx::ActiveScene().CreateObject("ShopCamera", &stage->transform());
  eye->transform().SetLocalPosition({1.6f, 1.2f, -5});
  // The camera's position is relative to the stage but the point to look at is in world space,
  // hence the added stage position: (1.6, -199.4, 0), slightly below the eye.
  eye->transform().LookAt(stage->transform().position() + hx::Vec3(1.6f, 0.6f, 0));
  auto* camera = eye->AddComponent<hx::Camera>();
  // Has to name the layer given to the stage above; change one without the other and this camera
  // no longer picks out the carousel.
  camera->cullingMask = {"Carousel"};
  camera->fog = false;
  camera->shadows = false;
  camera->waitForTarget = true;
  camera->clearFlags = hx::CameraClear::SolidColor;
  camera->backgroundColor = {0.26f, 0.42f, 0.62f, 1};
  camera->depth = 1;
  // One target links the two halves: the camera draws into it and the raw image below shows its
  // texture.
  auto target = hx::RenderTarget::ScreenSized();
  camera->SetTargetTexture(target);

  hx::GameObject* picture = hx::ActiveScene().CreateObject("ShopPicture", &canvas->transform());
  auto* rect = picture->AddComponent<hx::RectTransform>();
  // Anchors on opposite corners with a zero size delta make the picture follow the canvas size.
  rect->SetAnchors({0, 0}, {1, 1});
  rect->sizeDelta = {0, 0};
  picture->AddComponent<hx::RawImage>()->SetTexture(target->texture());
  return true;
}

}  // namespace

const char* OpenShop() {
  // A missing controller and a window that fails to open both fall through to the built stage.
  if (auto* popups = hx::FindObjectOfType<PopupWindowController>())
    if (popups->OpenWindow("shop_popup")) return "popup";
  return BuildStage() ? "stage" : "none";
}

}  // namespace hexpress::bench
