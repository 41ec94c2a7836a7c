/*
 * Builds the key menu as a list of maps that QML can read, keeping the order of
 * HIDUsage::allOptions.
 */
#include "app/studio/HIDKeyMenu.h"

#include "keyboard/HIDUsage.h"

#include <QVariantMap>

namespace HIDKeyMenu {

QVariantList entries(bool unsetEntry)
{
    QVariantList list;
    // The extra place is for the unset entry, so the list need not grow while it is filled.
    list.reserve(qsizetype(HIDUsage::allOptions.size()) + 1);
    if (unsetEntry)
        list.append(QVariantMap{{QStringLiteral("text"), QStringLiteral("未设置")}, {QStringLiteral("value"), 0}});
    for (const HIDUsage::Option& option : HIDUsage::allOptions) {
        list.append(QVariantMap{
            {QStringLiteral("text"), HIDUsage::optionName(option)},
            {QStringLiteral("value"), int(option.code)}});
    }
    return list;
}

}  // namespace HIDKeyMenu
