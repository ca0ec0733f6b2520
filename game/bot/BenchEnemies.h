// Calling up many enemies at once, for measuring the frame under a crowd. Each is called up
// the way a pickup calls one up, cycling through the parcel kinds.
#pragma once

#include <string>

namespace hexpress {

// Enemies created; 0 when the scene has no game view or no parcel kinds, or none could be
// made. A failure's cause is logged when it differs from `lastCause`, which the caller keeps
// between tries: one that tries every frame until the scene is ready is told once per cause.
int CallUpEnemies(int count, std::string& lastCause);

}  // namespace hexpress
