/*
 * Reads and writes one state value through a defaults object held by reference, emptying the port
 * in both directions, so that even a value stored with a module attached loads without one.
 */
#include "keyboard/MagneticModuleStateStore.h"

#include "foundation/UserDefaults.h"

MagneticModuleStateStore::MagneticModuleStateStore() : m_defaults(UserDefaults::standard()) {}

MagneticModuleStateStore::MagneticModuleStateStore(UserDefaults& defaults) : m_defaults(defaults) {}

MagneticModuleState MagneticModuleStateStore::load() const
{
    const auto bytes = m_defaults.data(kKey);
    if (!bytes)
        return {};
    auto state = MagneticModuleState::fromJsonBytes(*bytes).value_or(MagneticModuleState{});
    state.attachedType = MagneticModuleType::none;
    return state;
}

void MagneticModuleStateStore::save(const MagneticModuleState& state) const
{
    // The caller's state keeps its module; only this copy loses it.
    MagneticModuleState stored = state;
    stored.attachedType = MagneticModuleType::none;
    m_defaults.setData(kKey, stored.toJsonBytes());
}
