// Small component, record and model types for the data tests, covering every kind of
// declared field: scalars, vectors, colour, enum, the four kinds of reference, a model held
// by value and lists of each. Probe also writes its lifecycle calls into a journal, with
// what it saw of its fields at Awake, so tests can tell data was in place before waking.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Record.h"

namespace hx::test {

enum class Size : int32_t { Small = 0, Medium = 5, Large = 10 };
inline const EnumInfo& DescribeEnum(Size*) {
  static const EnumInfo e{"Size", {{"Small", 0}, {"Medium", 5}, {"Large", 10}}};
  return e;
}

class ItemConfig;

struct Stats {
  HX_MODEL(Stats)
  int32_t hp = 1;
  float armor = 0;
  const ItemConfig* item = nullptr;
  Ref<GameObject> anchor;
  static void Describe(auto& t) {
    t.Field("hp", &Stats::hp);
    t.Field("armor", &Stats::armor);
    t.Field("item", &Stats::item);
    t.Field("anchor", &Stats::anchor);
  }
};

class ItemConfig : public Record {
  HX_TYPE(ItemConfig, Record)

 public:
  std::string label;
  int32_t price = 0;
  Color tint;
  const ItemConfig* upgrade = nullptr;
  const Template* pickup = nullptr;
  std::vector<int32_t> tiers;
  static void Describe(auto& t) {
    t.Field("label", &ItemConfig::label);
    t.Field("price", &ItemConfig::price);
    t.Field("tint", &ItemConfig::tint);
    t.Field("upgrade", &ItemConfig::upgrade);
    t.Field("pickup", &ItemConfig::pickup);
    t.Field("tiers", &ItemConfig::tiers);
  }
};

// A record type of its own, and one derived from ItemConfig (a field typed ItemConfig takes it).
class VehicleConfig : public Record {
  HX_TYPE(VehicleConfig, Record)

 public:
  float speed = 0;
  Ref<GameObject> driver;  // records cannot set this from data
  static void Describe(auto& t) {
    t.Field("speed", &VehicleConfig::speed);
    t.Field("driver", &VehicleConfig::driver);
  }
};

class WeaponConfig : public ItemConfig {
  HX_TYPE(WeaponConfig, ItemConfig)

 public:
  float damage = 0;
  static void Describe(auto& t) {
    ItemConfig::Describe(t);
    t.Field("damage", &WeaponConfig::damage);
  }
};

inline std::vector<std::string>& DataJournal() {
  static std::vector<std::string> j;
  return j;
}

class Marker : public Component {
  HX_TYPE(Marker, Component)

 public:
  int32_t n = 0;
  static void Describe(auto& t) { t.Field("n", &Marker::n); }
};

class Probe : public Component {
  HX_TYPE(Probe, Component)

 public:
  bool flag = false;
  int32_t count = 0;
  float speed = 1;
  uint64_t big = 0;
  std::string label = "probe";
  Vec2 offset{0, 0};
  Vec3 home{0, 0, 0};
  Color tint;
  Size size = Size::Small;
  Ref<GameObject> target;
  Ref<Probe> buddy;
  const ItemConfig* item = nullptr;
  const Template* spawn = nullptr;
  Stats stats;
  std::vector<Vec3> waypoints;
  std::vector<Stats> stock;
  std::vector<Ref<GameObject>> friends;
  std::vector<const ItemConfig*> items;
  std::vector<std::vector<int32_t>> grid;

  static void Describe(auto& t) {
    t.Field("flag", &Probe::flag);
    t.Field("count", &Probe::count);
    t.Field("speed", &Probe::speed);
    t.Field("big", &Probe::big);
    t.Field("label", &Probe::label);
    t.Field("offset", &Probe::offset);
    t.Field("home", &Probe::home);
    t.Field("tint", &Probe::tint);
    t.Field("size", &Probe::size);
    t.Field("target", &Probe::target);
    t.Field("buddy", &Probe::buddy);
    t.Field("item", &Probe::item);
    t.Field("spawn", &Probe::spawn);
    t.Field("stats", &Probe::stats);
    t.Field("waypoints", &Probe::waypoints);
    t.Field("stock", &Probe::stock);
    t.Field("friends", &Probe::friends);
    t.Field("items", &Probe::items);
    t.Field("grid", &Probe::grid);
  }

  // What Awake saw: the label, the speed and the target's name (or "-").
  void Awake() override {
    DataJournal().push_back("Awake " + label + " speed=" + std::to_string(static_cast<int>(speed)) +
                            " target=" + (target ? target->name() : std::string("-")));
  }
  void OnEnable() override { DataJournal().push_back("OnEnable " + label); }
};

// A component type that cannot be created from data.
class AbstractPart : public Component {
  HX_TYPE(AbstractPart, Component)

 public:
  virtual void Run() = 0;
};

inline void RegisterDataTestTypes() {
  TypeRegistry::Register<Probe>();
  TypeRegistry::Register<Marker>();
  TypeRegistry::Register<AbstractPart>();
  TypeRegistry::Register<ItemConfig>();
  TypeRegistry::Register<VehicleConfig>();
  TypeRegistry::Register<WeaponConfig>();
  TypeRegistry::Register<Transform>();
}

inline std::string FixtureRoot() { return std::string(HX_SOURCE_DIR) + "/tests/fixtures/data"; }

}  // namespace hx::test
