#pragma once

#include "island/NimboBarKeyPadRole.h"

#include <QColor>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One key cap of the island's key pad, identified by `id` ("key1" … "key4" in the
// factory set). Stored as a JSON object with its six fields as members.
struct NimboBarKeyPadSlot {
    Q_GADGET
    QML_VALUE_TYPE(nimboBarKeyPadSlot)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(NimboBarKeyPadRoles::NimboBarKeyPadRole role MEMBER role)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString systemImage MEMBER systemImage)
    Q_PROPERTY(QString tintHex MEMBER tintHex)
    Q_PROPERTY(bool isEnabled MEMBER isEnabled)
    Q_PROPERTY(QColor tintColor READ tintColor)

public:
    QString id;
    NimboBarKeyPadRole role = NimboBarKeyPadRole::voice;
    QString title;
    QString systemImage;
    QString tintHex;
    bool isEnabled = true;

    // The factory cap at a position: "key<position + 1>" with the role's title,
    // symbol and tint, shown.
    static NimboBarKeyPadSlot makeDefault(int slotIndex, NimboBarKeyPadRole role);

    // The colour of tintHex, else of the role's default tint, else the accent.
    QColor tintColor() const;

    QJsonObject toJson() const;
    // Every member present with its type and a known role, or nothing; other
    // members are ignored.
    static std::optional<NimboBarKeyPadSlot> fromJson(const QJsonObject& object);

    friend bool operator==(const NimboBarKeyPadSlot&, const NimboBarKeyPadSlot&) = default;
};
