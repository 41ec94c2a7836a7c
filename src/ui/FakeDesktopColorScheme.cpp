/*
 * Stores the preference and signals a real change once the new value is readable; setting the same
 * one stays silent.
 */
#include "ui/FakeDesktopColorScheme.h"

FakeDesktopColorScheme::FakeDesktopColorScheme(Preference initial, QObject* parent)
    : DesktopColorScheme(parent), m_preference(initial)
{
}

void FakeDesktopColorScheme::setPreference(Preference preference)
{
    if (preference == m_preference)
        return;
    m_preference = preference;
    emit preferenceChanged();
}
