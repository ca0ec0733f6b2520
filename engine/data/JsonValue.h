// JsonValue: how a parsed JSON value travels between the data layer's readers without any
// header of the layer including the JSON library. It is never defined: each reader's .cpp
// file turns a `const JsonValue&` back into the library's value with a reinterpret_cast of
// the very object it came from.
#pragma once

namespace hx {
struct JsonValue;
}  // namespace hx
