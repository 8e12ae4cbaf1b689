/*
 * Gives settings pages access to the program through hooks that the owner assigns: the map source,
 * the connection test and the event-log clearer. It also caches the device capabilities of the
 * current map and recomputes them only when that map's identity, descriptor or firmware version
 * text changes.
 */
#include "editor/PageContext.h"

#include "configmodel/SarvoMemoryMap.h"
#include "messages/Mui.h"

#include <algorithm>

namespace {

// Copies at most 9 bytes of the "descriptor" block's current value. A shorter value, or a missing
// block, leaves the remaining bytes zero.
std::array<std::uint8_t, 9> DescriptorBytes(const SarvoMap::TSarvoMemoryMap& map)
{
    std::array<std::uint8_t, 9> bytes{};
    if (const SarvoMap::TConfigBlockBase* block = map.Find("descriptor")) {
        const auto value = block->CurrentValue();
        std::copy_n(value.begin(), std::min(value.size(), bytes.size()), bytes.begin());
    }
    return bytes;
}

} // namespace

TPageContext::TPageContext(QObject* parent) : QObject(parent) {}

SarvoMap::TSarvoMemoryMap* TPageContext::Map() const
{
    // An unassigned hook counts as no configuration being open.
    return MapSource ? MapSource() : nullptr;
}

// Returns the cached capabilities unless the map pointer, descriptor bytes or FwVer text changed.
// Clearing the cache when there is no map means any map seen later differs from the stored null
// pointer and is recomputed.
const SarvoMap::TDeviceCapabilities& TPageContext::Capabilities()
{
    const SarvoMap::TSarvoMemoryMap* map = Map();
    if (!map) {
        m_capabilitiesMap = nullptr;
        m_capabilities = {};
        return m_capabilities;
    }
    const auto descriptor = DescriptorBytes(*map);
    if (map != m_capabilitiesMap || descriptor != m_capabilitiesDescriptor || map->FwVer() != m_capabilitiesFwVer) {
        m_capabilities = SarvoMap::TDeviceCapabilities::Of(*map);
        m_capabilitiesMap = map;
        m_capabilitiesDescriptor = descriptor;
        m_capabilitiesFwVer = map->FwVer();
    }
    return m_capabilities;
}

bool TPageContext::DeviceConnected() const
{
    // An unassigned hook counts as not connected.
    return DeviceConnectedSource && DeviceConnectedSource();
}

QString TPageContext::Message(int number) const
{
    return QString::fromStdString(Mui::MessageText(number));
}

TPageActionResult TPageContext::ClearEventLog() const
{
    // Without a clearer, the result is a failure whose Error holds a translated notice, so callers
    // always get a result to show.
    if (!EventLogClearer)
        return {false, tr("Очистка журнала событий недоступна")};
    return EventLogClearer();
}
