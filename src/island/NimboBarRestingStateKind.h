#pragma once

#include "navigation/RawValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The kinds of resting (compact) state the island shows, in picker order. The first
// case's stored text is "auto", a C++ keyword, hence its name here.
namespace NimboBarRestingStateKinds {
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarRestingStateKind { automatic, space, running, waiting };
Q_ENUM_NS(NimboBarRestingStateKind)

QString title(NimboBarRestingStateKind kind);
// The title of the settings page that edits resting states, the same for every kind.
QString configPageTitle(NimboBarRestingStateKind kind);

}  // namespace NimboBarRestingStateKinds

using NimboBarRestingStateKind = NimboBarRestingStateKinds::NimboBarRestingStateKind;

template <>
struct RawValueTable<NimboBarRestingStateKind> {
    static constexpr std::array<std::pair<NimboBarRestingStateKind, const char*>, 4> entries{{
        {NimboBarRestingStateKind::automatic, "auto"},
        {NimboBarRestingStateKind::space, "space"},
        {NimboBarRestingStateKind::running, "running"},
        {NimboBarRestingStateKind::waiting, "waiting"},
    }};
};
