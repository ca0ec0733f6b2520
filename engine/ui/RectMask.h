// RectMask: clips everything below its object to its rectangle, for drawing and for hits
// alike (a scroll view's window onto a longer strip).
#pragma once

#include "engine/core/Component.h"

namespace hx {

class RectMask : public Component {
  HX_TYPE(RectMask, Component)
};

}  // namespace hx
