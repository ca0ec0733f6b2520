// The scene-nameable types of the ambient world: routes, skaters and trains, and the small
// animations of decorative props.
#pragma once

namespace hexpress {

void RegisterAmbientTypes();

}  // namespace hexpress
