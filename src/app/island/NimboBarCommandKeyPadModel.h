#pragma once

#include "app/island/NimboBarCommandKey.h"
#include "island/NimboBarAgentStatus.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rules of the island's key pad (NimboBarCommandKeyPad): the keys it is given,
// in order, and which of them fit the agent status and stand out.
class NimboBarCommandKeyPadModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // nimboBarCommandKey values, or objects with their members; an entry that is
    // neither is reported and left out.
    Q_PROPERTY(QVariantList keys READ keysValue WRITE setKeysValue NOTIFY changed)
    // A NimboBarAgentStatus value.
    Q_PROPERTY(int highlightStatus READ highlightStatusValue WRITE setHighlightStatusValue NOTIFY changed)
    // Per key, in order.
    Q_PROPERTY(QList<bool> emphasized READ emphasized NOTIFY changed)
public:
    // thinking, searching, coding: "submit"; approval: "approve" and "reject";
    // listening: "voice"; otherwise none.
    static bool shouldEmphasize(const QString& id, NimboBarAgentStatus status);

    explicit NimboBarCommandKeyPadModel(QObject* parent = nullptr);

    const QList<NimboBarCommandKey>& keys() const { return m_keys; }
    void setKeys(const QList<NimboBarCommandKey>& keys);
    NimboBarAgentStatus highlightStatus() const { return m_highlightStatus; }
    void setHighlightStatus(NimboBarAgentStatus status);
    QList<bool> emphasized() const;

signals:
    void changed();

private:
    QVariantList keysValue() const;
    void setKeysValue(const QVariantList& value);
    int highlightStatusValue() const { return int(m_highlightStatus); }
    void setHighlightStatusValue(int value);

    QList<NimboBarCommandKey> m_keys;
    NimboBarAgentStatus m_highlightStatus = NimboBarAgentStatus::idle;
};
