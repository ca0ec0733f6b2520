// Registers the boosts' scene-data types.
#pragma once

namespace hexpress {
void RegisterBoostTypes();
}
