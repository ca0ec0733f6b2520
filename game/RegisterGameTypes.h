// Every component and record type of the game, registered for scene data in one call: the
// program, the tests and the benchmarks that load the real content all use this list, so a
// new type is added in one place.
#pragma once

namespace hexpress {

void RegisterGameTypes();

}  // namespace hexpress
