/*
 * Reads and writes the set of disabled plug-in ids through UserDefaults, without caching it, so
 * each query goes back to the store.
 */
#include "plugins/PluginPreferences.h"

#include "foundation/UserDefaults.h"

#include <QJsonArray>

#include <algorithm>

const QString PluginPreferences::disabledIDsKey = QStringLiteral("qivlet.plugins.disabledIDs");

PluginPreferences::PluginPreferences(UserDefaults& defaults) : m_defaults(defaults) {}

QSet<QString> PluginPreferences::disabledPluginIDs() const
{
    const std::optional<QJsonArray> array = m_defaults.array(disabledIDsKey);
    if (!array)
        return {};
    QSet<QString> ids;
    for (const QJsonValue& value : *array) {
        // One element of another type discards the whole list, including ids already collected.
        if (!value.isString())
            return {};
        ids.insert(value.toString());
    }
    return ids;
}

void PluginPreferences::setDisabledPluginIDs(const QSet<QString>& ids)
{
    // A QSet has no fixed order; sorting makes equal sets store equal arrays.
    QStringList sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    m_defaults.setArray(disabledIDsKey, QJsonArray::fromStringList(sorted));
}

void PluginPreferences::setEnabled(bool enabled, const QString& id)
{
    // Reads, changes and rewrites the whole set, so a malformed stored value is replaced.
    QSet<QString> ids = disabledPluginIDs();
    if (enabled)
        ids.remove(id);
    else
        ids.insert(id);
    setDisabledPluginIDs(ids);
}
