/*
 * Holds the one process-wide table of tagged settings, which registrations fill through Add and
 * NamedProperties reads.
 */
#include "framework/properties/tagged_property.hpp"

#include <algorithm>

namespace Kinetra {

std::deque<TaggedSetting>& TaggedProperties::Table() {
    // Created on first use, so a registration can add to it whatever the order of static
    // initialisation. A deque keeps existing entries in place when more are appended, which the
    // pointers held by NamedProperties depend on.
    static std::deque<TaggedSetting> table;
    return table;
}

void TaggedProperties::Add(TaggedSetting entry) {
    std::deque<TaggedSetting>& table = Table();
    // Class, setting and tag must all match for a mark to count as known; the accessor isn't
    // compared. One setting under two tags, such as speed with "agility" and "speedLimit",
    // therefore gives two entries.
    const bool known = std::any_of(table.begin(), table.end(), [&](const TaggedSetting& e) {
        return e.declaringClass == entry.declaringClass && e.setting == entry.setting && e.tag.name == entry.tag.name;
    });
    if (!known) table.push_back(std::move(entry));
}

} // namespace Kinetra
