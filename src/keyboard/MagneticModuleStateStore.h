#pragma once

#include "keyboard/MagneticModuleState.h"

#include <QString>

class UserDefaults;

// The magnetic port's state in the user defaults, as compact JSON data under
// "Qivlet.Zv2.MagneticModule". The attached module is never kept: every load and
// every stored value has an empty port, with the last control readings.
class MagneticModuleStateStore {
public:
    static inline const QString kKey = QStringLiteral("Qivlet.Zv2.MagneticModule");

    // The process's standard user defaults unless another store is given.
    MagneticModuleStateStore();
    explicit MagneticModuleStateStore(UserDefaults& defaults);

    // The default state when nothing usable is stored (the stored value is left as it is).
    MagneticModuleState load() const;
    void save(const MagneticModuleState& state) const;

private:
    UserDefaults& m_defaults;
};
