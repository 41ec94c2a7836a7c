/*
 * Loads and saves the light-preset setting under one key of the user defaults, which are held by
 * reference and must outlive the store object.
 */
#include "keyboard/OceanLightConfigStore.h"

#include "foundation/UserDefaults.h"

#include <cmath>

OceanLightConfigStore::OceanLightConfigStore() : m_defaults(UserDefaults::standard()) {}

OceanLightConfigStore::OceanLightConfigStore(UserDefaults& defaults) : m_defaults(defaults) {}

OceanLightConfig OceanLightConfigStore::load() const
{
    const auto bytes = m_defaults.data(kKey);
    if (!bytes)
        return {};
    // Unreadable data gives the complete default setting, not a mix of stored and default fields.
    return OceanLightConfig::fromJsonBytes(*bytes).value_or(OceanLightConfig{});
}

void OceanLightConfigStore::save(const OceanLightConfig& config) const
{
    if (!std::isfinite(config.brightness))  // has no JSON form: keep the stored value
        return;
    m_defaults.setData(kKey, config.toJsonBytes());
}
