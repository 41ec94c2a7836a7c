#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One key of the island's key pad. `id` names the role of its key pad slot
// ("voice", "approve", "reject", "submit"): the pad's emphasis compares it, never
// the title. A click is the creator's to act on (the pad reports its index).
struct NimboBarCommandKey {
    Q_GADGET
    QML_VALUE_TYPE(nimboBarCommandKey)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString systemName MEMBER systemName)
    Q_PROPERTY(QColor tint MEMBER tint)

public:
    QString id;
    QString title;
    QString subtitle;
    QString systemName;
    QColor tint;

    // A key from QML: the gadget itself, or an object with these members (a
    // missing text is empty; a tint that is no colour is reported and gives none).
    static std::optional<NimboBarCommandKey> fromVariant(const QVariant& value);

    friend bool operator==(const NimboBarCommandKey&, const NimboBarCommandKey&) = default;
};
