#pragma once

#include "ui/DesktopColorScheme.h"

// Test double: a preference set by the test.
class FakeDesktopColorScheme : public DesktopColorScheme {
    Q_OBJECT
public:
    explicit FakeDesktopColorScheme(Preference initial = Preference::NoPreference, QObject* parent = nullptr);

    Preference preference() const override { return m_preference; }
    void setPreference(Preference preference);

private:
    Preference m_preference;
};
