// Registers the economy's component types (the balance rules, currency pieces, the balance
// display and currency buttons) with the engine's type registry, so scene files can name them.
#pragma once

namespace hexpress {
void RegisterEconomyTypes();
}
