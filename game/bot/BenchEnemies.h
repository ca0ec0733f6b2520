// Calling up many enemies at once, for measuring the frame under a crowd. Each is called up
// the way a pickup calls one up, cycling through the parcel kinds.
#pragma once

namespace hexpress {

// Enemies created; 0 when the scene has no game view or no parcel kinds.
int CallUpEnemies(int count);

}  // namespace hexpress
