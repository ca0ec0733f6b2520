// The one stored-settings store that game code reads and writes. The app opens it in the
// player's data folder; tests point it at a store of their own.
#pragma once

namespace hx {

class Settings;

// The store in use; when none was set, a store in a fresh temporary folder, so nothing a
// test writes ends up in the player's folder or the working directory by accident.
Settings& StoredSettings();
void SetStoredSettings(Settings* settings);

}  // namespace hx
