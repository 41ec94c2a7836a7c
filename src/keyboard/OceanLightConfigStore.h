#pragma once

#include "keyboard/OceanLightConfig.h"

#include <QString>

class UserDefaults;

// The light-preset setting in the user defaults, as compact JSON data under
// "Qivlet.Zv2.OceanLightConfig".
class OceanLightConfigStore {
public:
    static inline const QString kKey = QStringLiteral("Qivlet.Zv2.OceanLightConfig");

    // The process's standard user defaults unless another store is given.
    OceanLightConfigStore();
    explicit OceanLightConfigStore(UserDefaults& defaults);

    // The stored setting as it stands; the default one when nothing is stored or the
    // stored value cannot be read whole (which stays untouched until the next save).
    OceanLightConfig load() const;
    // Replaces the stored setting; a brightness with no JSON form stores nothing.
    void save(const OceanLightConfig& config) const;

private:
    UserDefaults& m_defaults;
};
