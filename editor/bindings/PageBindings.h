#pragma once

#include "editor/bindings/FieldBinding.h"

#include <memory>
#include <vector>

// The fields of one page. Loading and storing a page is the bindings' work, in the
// order they were added (a threshold before the threshold it caps).
class TPageBindings {
public:
    template <class TBinding, class... TArgs>
    TBinding& Add(TArgs&&... args)
    {
        auto binding = std::make_unique<TBinding>(std::forward<TArgs>(args)...);
        TBinding& added = *binding;
        m_bindings.push_back(std::move(binding));
        return added;
    }

    // Shows the fields the firmware has, hides the rest, and loads the fields shown.
    void Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities);
    // Stores every field the firmware has, except those the page's rules store.
    void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities);
    // What the fields that hold for a firmware expect of its blocks.
    std::vector<TBlockRequirement> Requirements(const SarvoMap::TDeviceCapabilities& capabilities) const;

    const std::vector<std::unique_ptr<TFieldBinding>>& All() const { return m_bindings; }

private:
    std::vector<std::unique_ptr<TFieldBinding>> m_bindings;
};
