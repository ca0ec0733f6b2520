// A city-sized scene built in code for the render benchmark: about 2,000 low-poly objects
// over a hexagon ground, ten materials, a sun with shadows and a portrait camera looking
// down at the streets the way the game's camera does. The camera glides along the street
// and forty people walk to and fro, so shadows and culling see a moving city.
#pragma once

namespace hx {

class Scene;

// Fills `scene`; returns the number of mesh renderers made.
int BuildCity(Scene& scene);

}  // namespace hx
