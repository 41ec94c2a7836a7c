/*
 * Looks up a part by its raw name and hands its tab texts to QML.
 */
#include "app/studio/HardwarePartTabs.h"

#include "studio/StudioPartTable.h"

QVariantMap HardwarePartTabs::tab(const QString& part) const
{
    // An unknown part leaves this default, whose empty name skips tooltip() below.
    StudioPartInfo info;
    if (const auto p = QivletStudioParts::fromRawValue(part))
        info = StudioPartTable::info(*p);
    return {{QStringLiteral("label"), info.tabLabel},
            {QStringLiteral("symbol"), info.symbol},
            {QStringLiteral("tooltip"), info.name.isEmpty() ? QString() : info.tooltip()}};
}
