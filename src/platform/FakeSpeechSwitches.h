/*
 * Keeps the preferences in one hash keyed by the domain and key together, so the same key in two
 * domains stays separate; set() fills it and reads look it up.
 */
#pragma once

#include "platform/SpeechSwitches.h"

#include <QHash>
#include <QPair>

// Stand-in for tests: the preferences set per domain and key; others are absent.
class FakeSpeechSwitches final : public SpeechSwitches {
public:
    void set(const QString& domain, const QString& key, std::optional<bool> value)
    {
        // An empty value removes the entry; a stored false still reads back as false, not as
        // absent.
        if (value)
            m_values.insert({domain, key}, *value);
        else
            m_values.remove({domain, key});
    }
    std::optional<bool> readBooleanPreference(const QString& domain, const QString& key) const override
    {
        const auto it = m_values.constFind({domain, key});
        return it == m_values.cend() ? std::nullopt : std::optional<bool>(*it);
    }

private:
    QHash<QPair<QString, QString>, bool> m_values;
};
