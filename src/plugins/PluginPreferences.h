#pragma once

#include <QSet>
#include <QString>

class UserDefaults;

// The user's disabled plug-ins; a plug-in is enabled unless listed. Stored
// under "qivlet.plugins.disabledIDs" as a sorted array of ids.
class PluginPreferences {
public:
    static const QString disabledIDsKey;

    explicit PluginPreferences(UserDefaults& defaults);

    // A missing value, or one that is not an array of strings, is the empty set.
    QSet<QString> disabledPluginIDs() const;
    void setDisabledPluginIDs(const QSet<QString>& ids);
    bool isEnabled(const QString& id) const { return !disabledPluginIDs().contains(id); }
    // Writes also when nothing changes.
    void setEnabled(bool enabled, const QString& id);

private:
    UserDefaults& m_defaults;
};
