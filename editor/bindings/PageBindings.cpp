/*
 * Runs a page's bindings in the order they were added, filtered by the firmware's capabilities.
 * Load also sets each control's visibility. Store skips fields that the page stores by its own
 * rules, and Requirements gathers block expectations only from bindings that apply.
 */
#include "editor/bindings/PageBindings.h"

void TPageBindings::Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities)
{
    for (const auto& binding : m_bindings) {
        // Visibility is set before the check, so controls that do not apply are hidden but not
        // loaded, and keep their earlier contents.
        binding->ShowFor(capabilities);
        if (binding->AppliesTo(capabilities))
            binding->Load(map, capabilities);
    }
}

void TPageBindings::Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities)
{
    // Bindings stored by rule, such as passwords, are written only when the page itself calls
    // them.
    for (const auto& binding : m_bindings)
        if (binding->AppliesTo(capabilities) && !binding->IsStoredByRule())
            binding->Store(map, capabilities);
}

std::vector<TBlockRequirement> TPageBindings::Requirements(const SarvoMap::TDeviceCapabilities& capabilities) const
{
    std::vector<TBlockRequirement> all;
    for (const auto& binding : m_bindings)
        if (binding->AppliesTo(capabilities))
            for (TBlockRequirement& requirement : binding->Requirements())
                all.push_back(std::move(requirement));
    return all;
}
