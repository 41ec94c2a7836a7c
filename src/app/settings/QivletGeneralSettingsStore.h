#pragma once

#include "platform/SecretStore.h"

#include <QString>

class UserDefaults;

// The agent API key of the general settings, kept in the secret store. A key an
// earlier version left under "qivlet.general.agentAPIKey" in the user defaults
// moves into the secret store on first use, and leaves the user defaults once
// stored there (without a secret service it stays and serves the run).
// Nothing fails outward: a key that cannot be read counts as none.
class QivletGeneralSettingsStore {
public:
    QivletGeneralSettingsStore(SecretStore& secrets, UserDefaults& defaults);

    // Over the process's secret store and user defaults.
    static QivletGeneralSettingsStore& shared();

    // The empty text when none is stored.
    QString agentAPIKey();
    // Trimmed; an empty result removes the key. The key reads back at once; `done`
    // hears once the change has settled whether it outlasts this run: false when the
    // secret service refused it or there is none (then it lives in memory only). A
    // removal without any secret service counts as kept: nothing was ever stored.
    void setAgentAPIKey(const QString& text, SecretStore::Completion done = {});
    QString maskedAgentAPIKey();
    // "未配置" for none; one "•" per character up to 15 characters; else the first
    // 7, "••••" and the last 4 (counted in user-perceived characters).
    static QString masked(const QString& key);

private:
    void moveLegacyKey();

    SecretStore& m_secrets;
    UserDefaults& m_defaults;
    bool m_moved = false;
    bool m_waiting = false;
};
