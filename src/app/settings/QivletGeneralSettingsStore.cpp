/*
 * Keeps one API key in the secret store and carries an older user-defaults entry over to it.
 * Reading and writing both call moveLegacyKey() first, which does its work once the secrets are
 * ready and otherwise queues itself. Until then reading falls back to the old entry, and the
 * masked text is built from whatever that read gives.
 */
#include "app/settings/QivletGeneralSettingsStore.h"

#include "foundation/UserDefaults.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"

#include <QPointer>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

const QString kLegacyKey = QStringLiteral("qivlet.general.agentAPIKey");

QStringList characters(const QString& text)
{
    QStringList result;
    // Splitting at grapheme boundaries keeps a letter and its combining marks, or an emoji made of
    // two UTF-16 units, together as one character.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        result << text.mid(start, finder.position() - start);
        start = finder.position();
    }
    return result;
}

}  // namespace

QivletGeneralSettingsStore::QivletGeneralSettingsStore(SecretStore& secrets, UserDefaults& defaults)
    : m_secrets(secrets), m_defaults(defaults)
{
}

QivletGeneralSettingsStore& QivletGeneralSettingsStore::shared()
{
    static QivletGeneralSettingsStore store(SecretStore::shared(), UserDefaults::standard());
    return store;
}

void QivletGeneralSettingsStore::moveLegacyKey()
{
    if (m_moved)
        return;
    if (!m_secrets.isReady()) {
        // Until the secrets are read the old entry serves; the move waits for them.
        if (m_waiting)
            return;
        m_waiting = true;
        QPointer<SecretStore> secrets(&m_secrets);
        m_secrets.whenReady([this, secrets] {
            if (secrets)
                moveLegacyKey();
        });
        return;
    }
    // Set before the outcome is known: the move is tried once per object, and a failed save leaves
    // the old entry for the next run.
    m_moved = true;
    const std::optional<QString> legacy = m_defaults.string(kLegacyKey);
    if (!legacy)
        return;
    const QString key = legacy->trimmed();
    if (key.isEmpty() || !m_secrets.value(SecretKeys::agentAPIKey()).isEmpty()) {
        m_defaults.remove(kLegacyKey);  // nothing to move, or the stored item wins
        return;
    }
    QPointer<UserDefaults> defaults(&m_defaults);
    m_secrets.setValue(SecretKeys::agentAPIKey(), key, [defaults](bool persisted) {
        if (persisted && defaults)
            defaults->remove(kLegacyKey);
    });
}

QString QivletGeneralSettingsStore::agentAPIKey()
{
    moveLegacyKey();
    const QString stored = m_secrets.value(SecretKeys::agentAPIKey());
    // An empty value means "no key" only once the secrets are ready; before that the old entry may
    // still hold one.
    if (!stored.isEmpty() || m_secrets.isReady())
        return stored;
    return m_defaults.string(kLegacyKey).value_or(QString()).trimmed();
}

void QivletGeneralSettingsStore::setAgentAPIKey(const QString& text, SecretStore::Completion done)
{
    moveLegacyKey();
    const QString key = text.trimmed();
    m_defaults.remove(kLegacyKey);  // the user's new choice replaces the old entry
    // Turns a false result into true for a removal without a service; for a non-empty key `done`
    // hears the store's own answer.
    const bool removalWithoutService = key.isEmpty() && !m_secrets.hasService();
    m_secrets.setValue(SecretKeys::agentAPIKey(), key, [done = std::move(done), removalWithoutService](bool persisted) {
        if (done)
            done(persisted || removalWithoutService);
    });
}

QString QivletGeneralSettingsStore::maskedAgentAPIKey() { return masked(agentAPIKey()); }

QString QivletGeneralSettingsStore::masked(const QString& key)
{
    const QStringList chars = characters(key);
    if (chars.isEmpty())
        return QStringLiteral("未配置");
    const QString bullet = QStringLiteral("•");
    // Up to 15 characters the first 7 and the last 4 would show (nearly) all of it.
    if (chars.size() <= 15)
        return bullet.repeated(chars.size());
    // The number of bullets is fixed, so the text does not tell the key's length:
    // "abcdefghijklmnop" (16) becomes "abcdefg••••mnop".
    return chars.mid(0, 7).join(QString()) + bullet.repeated(4) + chars.mid(chars.size() - 4).join(QString());
}
