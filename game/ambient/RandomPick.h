// A uniform pick from a list of scene-data values. An empty list has nothing to pick: it
// gives 0, and the component reports the missing data once, naming its object and field.
#pragma once

#include <string_view>
#include <vector>

namespace hx {
class Component;
}

namespace hexpress {

float RandomPick(const std::vector<float>& values);
// One error line "<Type>. <object> Has No <field>." when `values` is empty.
void ReportIfEmpty(const std::vector<float>& values, std::string_view type, const hx::Component& owner,
                   std::string_view field);

}  // namespace hexpress
