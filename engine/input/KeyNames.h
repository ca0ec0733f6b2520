// Key names as people write them in input scripts and recordings ("Space", "Up", "W",
// "F12"), both ways. One table serves reading and writing, so a recording always reads back.
#pragma once

#include <string_view>

#include "engine/input/InputTypes.h"

namespace hx {

// The script name of a key; "None" for KeyCode::None or an unknown value.
std::string_view KeyName(KeyCode key);
// The key of a name, ignoring case; a few common aliases ("Enter", "Esc", "LeftArrow")
// are accepted too. KeyCode::None when the name is no key.
KeyCode KeyFromName(std::string_view name);

}  // namespace hx
