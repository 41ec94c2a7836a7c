/*
 * Keeps the pet's appearance as JSON under one key of the standard user defaults. Reading goes
 * from bytes to document to NimboBarPetAppearance::fromJson, and failure at any step yields the
 * defaults. update and resetToDefaults both write through setAppearance, so both notify.
 */
#include "island/NimboBarPetAppearanceSettings.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"

#include <QJsonDocument>

namespace NimboBarPetAppearanceSettings {

NimboBarPetAppearance appearance()
{
    const std::optional<QByteArray> data = UserDefaults::standard().data(QString::fromLatin1(storageKey));
    if (!data)
        return NimboBarPetAppearance::defaultAppearance();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    // A top-level array parses without error but is no object, so it too reads as the default.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return NimboBarPetAppearance::defaultAppearance();
    return NimboBarPetAppearance::fromJson(document.object()).value_or(NimboBarPetAppearance::defaultAppearance());
}

void setAppearance(const NimboBarPetAppearance& appearance)
{
    // The store comes before the posts so that an observer calling appearance() reads the new
    // value.
    UserDefaults::standard().setData(QString::fromLatin1(storageKey),
                                     QJsonDocument(appearance.toJson()).toJson(QJsonDocument::Compact));
    NotificationCenter::defaultCenter().post(QString::fromLatin1(didChangeNotification));
    NimboBarIslandAppearanceSettings::postAppearanceDidChange();
}

void update(const std::function<void(NimboBarPetAppearance&)>& change)
{
    // With nothing readable stored, the edit starts from the defaults.
    NimboBarPetAppearance copy = appearance();
    change(copy);
    setAppearance(copy);
}

void resetToDefaults() { setAppearance(NimboBarPetAppearance::defaultAppearance()); }

}  // namespace NimboBarPetAppearanceSettings
