// The table of key names.
#include "engine/input/KeyNames.h"

#include <array>
#include <cctype>

namespace hx {

namespace {

struct Named {
  KeyCode key;
  std::string_view name;
};

// Letters, digits and function keys are spelled by their label; the rest by name.
constexpr std::array<Named, 21> kNamed{{
    {KeyCode::Space, "Space"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::LeftArrow, "Left"},
    {KeyCode::RightArrow, "Right"},
    {KeyCode::UpArrow, "Up"},
    {KeyCode::DownArrow, "Down"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightAlt, "RightAlt"},
    // Read-only aliases: never written, since the first entry of a key wins.
    {KeyCode::Return, "Enter"},
    {KeyCode::Escape, "Esc"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
}};

// Entry i belongs to KeyCode::F1 + i, so the order must follow the enum; the letters and digits
// below are indexed the same way.
constexpr std::array<std::string_view, 12> kFunctionKeys{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                         "F7", "F8", "F9", "F10", "F11", "F12"};
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

// The casts matter: tolower is undefined for a negative char, which a non-ASCII byte can be.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Relies on letters, digits and function keys each being consecutive in KeyCode: C is two after A,
// so it gives the one-character view at offset 2. The views point at constant storage and stay
// valid.
std::string_view KeyName(KeyCode key) {
  const int k = int(key);
  if (k >= int(KeyCode::A) && k <= int(KeyCode::Z)) return kLetters.substr(size_t(k - int(KeyCode::A)), 1);
  if (k >= int(KeyCode::Alpha0) && k <= int(KeyCode::Alpha9))
    return kDigits.substr(size_t(k - int(KeyCode::Alpha0)), 1);
  if (k >= int(KeyCode::F1) && k <= int(KeyCode::F12)) return kFunctionKeys[size_t(k - int(KeyCode::F1))];
  // The scan stops at the first match, so Return is written "Return" though "Enter" maps to it
  // too.
  for (const Named& n : kNamed)
    if (n.key == key) return n.name;
  return "None";
}

KeyCode KeyFromName(std::string_view name) {
  // One character can only be a letter or a digit, so the tables are skipped: 'w' becomes 'W', 22
  // past 'A', which gives KeyCode::W.
  if (name.size() == 1) {
    const char c = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (c >= 'A' && c <= 'Z') return KeyCode(int(KeyCode::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return KeyCode(int(KeyCode::Alpha0) + (c - '0'));
    return KeyCode::None;
  }
  for (size_t i = 0; i < kFunctionKeys.size(); ++i)
    if (SameIgnoringCase(name, kFunctionKeys[i])) return KeyCode(int(KeyCode::F1) + int(i));
  for (const Named& n : kNamed)
    if (SameIgnoringCase(name, n.name)) return n.key;
  // The word "None" ends here as well, so a caller cannot tell it from an unknown name.
  return KeyCode::None;
}

}  // namespace hx
