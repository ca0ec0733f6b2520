// SenderView: a unit that hands out parcels of its one kind. It shows a parcel in its
// hands, hands it over when the courier walks into it (the courier's contact does that),
// and shows the next one once the pause has passed; all the while it faces the courier.
#pragma once

#include "game/units/UnitView.h"

namespace hexpress {

class SenderView : public UnitView {
  HX_TYPE(SenderView, UnitView)

 public:
  bool spawnParcelOnStart = false;  // the first parcel at once, instead of after a pause
  float _timeFromLastSpawn = 0;     // seconds counted toward the next parcel

  // Copies the balance's pause between parcels.
  void GetParcelSpawnRate();
  float ParcelSpawnRate() const { return _parcelSpawnRate; }
  // Turns so the forward axis points at `player`.
  void LookAtPlayer(hx::Transform& player);
  // Whether a parcel waits in the hands for the courier.
  bool HasWaitingParcel() const { return skinParcel.Get() != nullptr; }

  void Start() override;
  void Update() override;

  static void Describe(auto& t) {
    UnitView::Describe(t);
    t.Field("spawnParcelOnStart", &SenderView::spawnParcelOnStart);
    t.Field("_timeFromLastSpawn", &SenderView::_timeFromLastSpawn);
  }

 private:
  float _parcelSpawnRate = 3;
};

}  // namespace hexpress
