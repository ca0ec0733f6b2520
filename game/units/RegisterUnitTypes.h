// Registers the component types of the units (and the currency pickup effect) with the
// engine's type registry, so scene and template files can name them.
#pragma once

namespace hexpress {
void RegisterUnitTypes();
}
