// The equipment shop open during the game benchmark: a second camera drawing the couriers'
// carousel into a screen-sized target shown full screen by a raw image. The real shop popup
// when the content has one; otherwise the same setting built here from the four courier
// records (their skins on the carousel's own layer, a camera without fog or shadows).
#pragma once

namespace hexpress::bench {

// "popup" or "stage" for what was opened; "none" when neither could be (no couriers).
const char* OpenShop();

}  // namespace hexpress::bench
