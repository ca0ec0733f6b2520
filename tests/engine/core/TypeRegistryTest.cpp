// The type registry: a type is known by name once registered, and its fields are declared
// only when it is first looked up, once.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace hx {
namespace {

int g_describes = 0;

class LazyProbe : public Component {
  HX_TYPE(LazyProbe, Component)

 public:
  int32_t value = 0;
  static void Describe(auto& t) {
    ++g_describes;
    t.Field("value", &LazyProbe::value);
  }
};

TEST(TypeRegistry, ARegisteredTypeIsBuiltWhenFirstLookedUpAndOnlyOnce) {
  TypeRegistry::Register<LazyProbe>();
  EXPECT_EQ(g_describes, 0) << "registering declares no fields yet";
  const TypeInfo* type = TypeRegistry::Find("LazyProbe");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type, &LazyProbe::StaticType());
  EXPECT_NE(type->FindField("value"), nullptr);
  EXPECT_NE(type->createComponent, nullptr);
  EXPECT_EQ(TypeRegistry::Find("LazyProbe"), type);
  const std::vector<const TypeInfo*> all = TypeRegistry::All();
  EXPECT_NE(std::find(all.begin(), all.end(), type), all.end());
  EXPECT_EQ(g_describes, 1);
  EXPECT_EQ(TypeRegistry::Find("NoSuchProbe"), nullptr);
}

}  // namespace
}  // namespace hx
