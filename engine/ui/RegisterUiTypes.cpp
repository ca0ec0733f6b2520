// The UI's registered type names.
#include "engine/ui/RegisterUiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteSet.h"

namespace hx {

// Hands the UI's components and the SpriteSet record to TypeRegistry, one call per concrete type,
// so it has to run before scene data that names them is read. A shared base such as Graphic is not
// registered here; a new UI type needs both its include and a line of its own.
void RegisterUiTypes() {
  TypeRegistry::Register<RectTransform>();
  TypeRegistry::Register<Canvas>();
  TypeRegistry::Register<CanvasGroup>();
  TypeRegistry::Register<RectMask>();
  TypeRegistry::Register<Image>();
  TypeRegistry::Register<RawImage>();
  TypeRegistry::Register<Label>();
  TypeRegistry::Register<Button>();
  TypeRegistry::Register<ScrollView>();
  TypeRegistry::Register<HorizontalLayout>();
  TypeRegistry::Register<GridLayout>();
  TypeRegistry::Register<SpriteSet>();
}

}  // namespace hx
