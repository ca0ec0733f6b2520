// BuildingModel: whether one building is the player's. The state is not kept here but read
// from the store under the building's ID each time it is asked, with the record's
// availableByDefault standing in until the building is bought; buying stores 1 for good and
// tells the building's view, which swaps its skins.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "game/core/Configs.h"

namespace hexpress {

class BuildingModel {
  HX_MODEL(BuildingModel)

 public:
  hx::Event<BuildingModel&> ON_CONFIG_CHANGE;  // a different record was set
  hx::Event<> ON_BECKOME_UNLOCKED;             // the building has just been bought

  const BuildingConfig* Config() const { return _config; }
  // The same record does nothing; another is kept and announced.
  void SetConfig(const BuildingConfig* config);

  // Unlocked: the stored value under the ID is 1 (the record's default while none is stored).
  // Without a record nothing is the player's.
  bool GetIsAvailable() const;
  // Stores the building as bought, then announces it.
  void SetBeckomeUnlocked();

  // The record's fields; empty values while the model has no record.
  const std::string& GetID() const;
  int32_t GetSpriteID() const;
  const std::string& GetLocalizationKey() const;
  bool GetDefaultStatus() const;
  const BuildingConfig* GetConfig() const { return _config; }

  static void Describe(auto& t) { t.Field("_config", &BuildingModel::_config); }

 private:
  const BuildingConfig* _config = nullptr;
};

}  // namespace hexpress
