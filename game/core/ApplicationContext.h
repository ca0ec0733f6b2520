// ApplicationContext: the composition root, one per scene. It only names the five roots
// (configuration lists, state, views, rules, switches); every GameElement reaches them
// through its app(), other components through scene data, and code outside the scene (the
// bot) through In(scene). That is the one way to the game's services.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/core/GameController.h"
#include "game/core/GameModel.h"
#include "game/core/GameSettings.h"
#include "game/core/GameView.h"
#include "game/core/GlobalConfigs.h"

namespace hexpress {

class ApplicationContext : public hx::Component {
  HX_TYPE(ApplicationContext, hx::Component)

 public:
  hx::Ref<GlobalConfigs> globalConfigs;
  hx::Ref<GameModel> model;
  hx::Ref<GameView> view;
  hx::Ref<GameController> controller;
  hx::Ref<GameSettings> gameSettings;

  // The scene's active composition root; nullptr when it has none.
  static ApplicationContext* In(hx::Scene& scene) { return scene.FindObjectOfType<ApplicationContext>(); }

  static void Describe(auto& t) {
    t.Field("globalConfigs", &ApplicationContext::globalConfigs);
    t.Field("model", &ApplicationContext::model);
    t.Field("view", &ApplicationContext::view);
    t.Field("controller", &ApplicationContext::controller);
    t.Field("gameSettings", &ApplicationContext::gameSettings);
  }
};

}  // namespace hexpress
