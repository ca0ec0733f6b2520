// A component that writes every lifecycle call it receives into a shared journal, so tests
// can assert on the exact order of the moments of a frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"

namespace hx::test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Component {
  HX_TYPE(Recorder, Component)

 public:
  std::string label = "r";
  std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
  static void Describe(auto& t) { t.Field("label", &Recorder::label); }

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void FixedUpdate() override { Journal().push_back(label + ".FixedUpdate"); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  void Note(const char* what, const std::function<void(Recorder&)>& fn) {
    Journal().push_back(label + "." + what);
    if (fn) fn(*this);
  }
};

// Builds a Recorder on a new object; inside a batch when `batch` is set, like a scene load.
inline Recorder* MakeRecorder(Scene& scene, const std::string& label, Transform* parent = nullptr) {
  GameObject* go = scene.CreateObject(label, parent);
  auto* r = go->AddComponent<Recorder>();
  r->label = label;
  return r;
}

}  // namespace hx::test
