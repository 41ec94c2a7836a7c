#pragma once

#include <QList>
#include <QString>

// One programmable key as the keyboard's current mode binds it, for the island's key
// pad: its caption and the symbol of what it sends ("return", "delete.left", or
// "keyboard" for anything else).
struct NimboBarBoundKey {
    QString title;
    QString systemImage;
    friend bool operator==(const NimboBarBoundKey&, const NimboBarBoundKey&) = default;
};

// The four keys in role order (voice, approve, reject, submit); none while nothing is known.
using NimboBarBoundKeyList = QList<NimboBarBoundKey>;
