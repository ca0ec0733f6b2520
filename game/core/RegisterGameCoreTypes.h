// Registers the component and record types of the game's core with the engine's type
// registry, so scene and record files can name them.
#pragma once

namespace hexpress {
void RegisterGameCoreTypes();
}

// The program calls it unqualified from its set-up.
using hexpress::RegisterGameCoreTypes;
