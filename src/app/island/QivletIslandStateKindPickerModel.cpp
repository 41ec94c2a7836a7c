/*
 * Builds the picker's list afresh from the enumeration's own case list, so that list alone decides
 * which buttons appear and in what order.
 */
#include "app/island/QivletIslandStateKindPickerModel.h"

#include "island/NimboBarRestingStateKind.h"

#include <QVariantMap>

QVariantList QivletIslandStateKindPickerModel::options()
{
    QVariantList list;
    for (const NimboBarRestingStateKind kind : RawValues::allCases<NimboBarRestingStateKind>())
        list.append(QVariantMap{{QStringLiteral("kind"), RawValues::rawValue(kind)},
                                {QStringLiteral("title"), NimboBarRestingStateKinds::title(kind)}});
    return list;
}
