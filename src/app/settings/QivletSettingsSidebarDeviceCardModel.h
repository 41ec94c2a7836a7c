#pragma once

#include "app/settings/KeyboardLinkStatus.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts and state of the sidebar's device card, read from the keyboard link at
// each change. Without a link the card shows a keyboard that never connected.
class QivletSettingsSidebarDeviceCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(KeyboardLinkStatus* link READ link WRITE setLink NOTIFY linkChanged)
    // The daemon holds the keyboard (the agent manager's isAgentBLEConnected).
    Q_PROPERTY(bool daemonHoldsKeyboard READ daemonHoldsKeyboard WRITE setDaemonHoldsKeyboard NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(QString nameText READ nameText NOTIFY changed)
    Q_PROPERTY(QString connectionText READ connectionText NOTIFY changed)
    Q_PROPERTY(QString batteryText READ batteryText NOTIFY changed)
    Q_PROPERTY(QString batterySymbol READ batterySymbol CONSTANT)
    Q_PROPERTY(QString helpText READ helpText CONSTANT)
public:
    explicit QivletSettingsSidebarDeviceCardModel(QObject* parent = nullptr);

    KeyboardLinkStatus* link() const { return m_link; }
    void setLink(KeyboardLinkStatus* link);
    bool daemonHoldsKeyboard() const { return m_daemonHoldsKeyboard; }
    void setDaemonHoldsKeyboard(bool holds);

    // The keyboard is reachable: through the application's link or through the daemon.
    bool connected() const;
    QString nameText() const;
    QString connectionText() const;
    QString batteryText() const;
    QString batterySymbol() const { return QStringLiteral("battery.75percent"); }
    QString helpText() const;

signals:
    void linkChanged();
    void changed();

private:
    bool linkConnected() const;

    QPointer<KeyboardLinkStatus> m_link;
    QMetaObject::Connection m_linkConnection;
    bool m_daemonHoldsKeyboard = false;
};
