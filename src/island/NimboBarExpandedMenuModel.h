#pragma once

#include "island/NimboBarState.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The library's own expanded island (NimboBarExpandedMenu): its texts, symbols and
// tints, read from the island state anew on every change, and the four capability
// tiles, each opening the state's callback of its row. The panel is drawn on black,
// so the platform colours resolve in the dark appearance.
class NimboBarExpandedMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NimboBarState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString deviceBadge READ deviceBadge NOTIFY changed)
    Q_PROPERTY(QString approveIcon READ approveIcon NOTIFY changed)
    Q_PROPERTY(QString approveBadge READ approveBadge NOTIFY changed)
    Q_PROPERTY(QColor approveTint READ approveTint NOTIFY changed)
    Q_PROPERTY(double panelWidth READ panelWidth NOTIFY changed)
    // One map per tile, in order: title, systemName, badge, tint (a colour), callback
    // (the name of the state's callback).
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
public:
    explicit NimboBarExpandedMenuModel(QObject* parent = nullptr);

    NimboBarState* state() const { return m_state; }
    void setState(NimboBarState* state);

    QString title() const;
    QString footnote() const;
    // The keyboard's name while anyone is connected to it (else who is), "Disconnected"
    // while nobody is.
    QString subtitle() const;
    // The battery over the application's own link, else who holds the keyboard
    // ("Agent", "Other"), else "Off".
    QString deviceBadge() const;
    QString approveIcon() const;
    QString approveBadge() const;
    QColor approveTint() const;
    double panelWidth() const;
    QVariantList tiles() const;

    // The tile's action: the state's callback when it is set; tells whether one ran.
    Q_INVOKABLE bool openTile(int index);

signals:
    void stateChanged();
    void changed();

private:
    QPointer<NimboBarState> m_state;
    QMetaObject::Connection m_connection;
};
