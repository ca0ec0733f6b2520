// Makes every UI component and record type known by name to scene data.
#pragma once

namespace hx {

void RegisterUiTypes();

}  // namespace hx
