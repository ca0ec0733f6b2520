// The configuration records that content authors give the game: one read-only asset per
// city, building, currency, parcel kind, unit kind, vehicle and weapon, plus the popup
// templates. They carry data only; every field comes from the record files, none has a
// construction default, and strings that nothing reads may stay empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Record.h"
#include "engine/math/Math.h"

namespace hexpress {

// Pictures are sprite references as the user interface names them: an image file under the
// content root, or "atlas:name" (the built-in icons are "icons:cash" and so on).
using SpritePath = std::string;

class CityConfig : public hx::Record {
  HX_TYPE(CityConfig, hx::Record)

 public:
  std::string ID;
  std::string localizationKey;
  std::string title;  // the name players read (the airport's city slots)
  SpritePath picture;
  bool isComingSoon = false;
  hx::Vec3 airportPlayerPosition{0, 0, 0};

  static void Describe(auto& t) {
    t.Field("ID", &CityConfig::ID);
    t.Field("localizationKey", &CityConfig::localizationKey);
    t.Field("title", &CityConfig::title);
    t.Field("picture", &CityConfig::picture);
    t.Field("isComingSoon", &CityConfig::isComingSoon);
    t.Field("airportPlayerPosition", &CityConfig::airportPlayerPosition);
  }
};

class BuildingConfig : public hx::Record {
  HX_TYPE(BuildingConfig, hx::Record)

 public:
  bool availableByDefault = false;
  std::string ID;  // also the stored key of the building's unlock state
  std::string localizationKey;
  SpritePath picture;
  int32_t spriteID = 0;

  static void Describe(auto& t) {
    t.Field("availableByDefault", &BuildingConfig::availableByDefault);
    t.Field("ID", &BuildingConfig::ID);
    t.Field("localizationKey", &BuildingConfig::localizationKey);
    t.Field("picture", &BuildingConfig::picture);
    t.Field("spriteID", &BuildingConfig::spriteID, {0, 4095});
  }
};

class CurrencyConfig : public hx::Record {
  HX_TYPE(CurrencyConfig, hx::Record)

 public:
  const hx::Template* skin = nullptr;  // one flying piece of this currency
  std::string ID;
  int32_t spriteID = 0;
  std::string localizationKey;
  std::string playerPrefsKey;  // stored key of the amount
  std::string defaultAmount;   // decimal digits of the amount before anything is stored

  static void Describe(auto& t) {
    t.Field("skin", &CurrencyConfig::skin);
    t.Field("ID", &CurrencyConfig::ID);
    t.Field("spriteID", &CurrencyConfig::spriteID, {0, 4095});
    t.Field("localizationKey", &CurrencyConfig::localizationKey);
    t.Field("playerPrefsKey", &CurrencyConfig::playerPrefsKey);
    t.Field("defaultAmount", &CurrencyConfig::defaultAmount);
  }
};

class UnitConfig : public hx::Record {
  HX_TYPE(UnitConfig, hx::Record)

 public:
  const hx::Template* skin = nullptr;
  std::string ID;
  std::string displayName;  // what a player reads (the shop's label); empty: the ID stands in
  std::string localizationKey;
  bool isAvailableByDefault = false;
  float speed = 0;  // world units per second
  int32_t spriteID = 0;

  static void Describe(auto& t) {
    t.Field("skin", &UnitConfig::skin);
    t.Field("ID", &UnitConfig::ID);
    t.Field("displayName", &UnitConfig::displayName);
    t.Field("localizationKey", &UnitConfig::localizationKey);
    t.Field("isAvailableByDefault", &UnitConfig::isAvailableByDefault);
    t.Field("speed", &UnitConfig::speed, {0, 100});
    t.Field("spriteID", &UnitConfig::spriteID, {0, 4095});
  }
};

class ParcelConfig : public hx::Record {
  HX_TYPE(ParcelConfig, hx::Record)

 public:
  const hx::Template* skin = nullptr;
  int32_t cost = 0;  // cash pieces one delivery pays
  std::string ID;    // a parcel goes only to a receiver waiting for the same ID
  std::string localizationKey;
  int32_t spriteID = 0;
  float weight = 0;
  std::vector<const UnitConfig*> enemyConfigs;  // enemy kinds this parcel calls up

  static void Describe(auto& t) {
    t.Field("skin", &ParcelConfig::skin);
    t.Field("cost", &ParcelConfig::cost, {0, 1000});
    t.Field("ID", &ParcelConfig::ID);
    t.Field("localizationKey", &ParcelConfig::localizationKey);
    t.Field("spriteID", &ParcelConfig::spriteID, {0, 4095});
    t.Field("weight", &ParcelConfig::weight);
    t.Field("enemyConfigs", &ParcelConfig::enemyConfigs);
  }
};

class VehicleConfig : public hx::Record {
  HX_TYPE(VehicleConfig, hx::Record)

 public:
  const hx::Template* skin = nullptr;
  std::string ID;
  std::string localizationKey;
  SpritePath picture;
  float speed = 0;

  static void Describe(auto& t) {
    t.Field("skin", &VehicleConfig::skin);
    t.Field("ID", &VehicleConfig::ID);
    t.Field("localizationKey", &VehicleConfig::localizationKey);
    t.Field("picture", &VehicleConfig::picture);
    t.Field("speed", &VehicleConfig::speed, {0, 100});
  }
};

class WeaponConfig : public hx::Record {
  HX_TYPE(WeaponConfig, hx::Record)

 public:
  const hx::Template* skin = nullptr;
  const hx::Template* bullet = nullptr;
  const hx::Template* catridge = nullptr;
  std::string ID;
  std::string localizationKey;
  SpritePath picture;
  bool isAvailable = false;
  float damage = 0;
  float rateOfFire = 0;  // seconds between volleys
  float rangeOfFire = 0;
  float accuracyAngle = 0;  // spread of a volley in degrees
  float accuracyPositionX = 0;
  float bulletScaleMin = 0;
  float bulletScaleMax = 0;

  static void Describe(auto& t) {
    t.Field("skin", &WeaponConfig::skin);
    t.Field("bullet", &WeaponConfig::bullet);
    t.Field("catridge", &WeaponConfig::catridge);
    t.Field("ID", &WeaponConfig::ID);
    t.Field("localizationKey", &WeaponConfig::localizationKey);
    t.Field("picture", &WeaponConfig::picture);
    t.Field("isAvailable", &WeaponConfig::isAvailable);
    t.Field("damage", &WeaponConfig::damage);
    t.Field("rateOfFire", &WeaponConfig::rateOfFire);
    t.Field("rangeOfFire", &WeaponConfig::rangeOfFire);
    t.Field("accuracyAngle", &WeaponConfig::accuracyAngle);
    t.Field("accuracyPositionX", &WeaponConfig::accuracyPositionX);
    t.Field("bulletScaleMin", &WeaponConfig::bulletScaleMin);
    t.Field("bulletScaleMax", &WeaponConfig::bulletScaleMax);
  }
};

class PopupWindowConfig : public hx::Record {
  HX_TYPE(PopupWindowConfig, hx::Record)

 public:
  // Each template's root carries a popup window; opened by the window ID it carries.
  std::vector<const hx::Template*> windowPrefabs;
  const hx::Template* buildingLockedPopupWindowPrefab = nullptr;

  static void Describe(auto& t) {
    t.Field("windowPrefabs", &PopupWindowConfig::windowPrefabs);
    t.Field("buildingLockedPopupWindowPrefab", &PopupWindowConfig::buildingLockedPopupWindowPrefab);
  }
};

}  // namespace hexpress
