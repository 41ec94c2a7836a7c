#pragma once

#include "agentmanager/KeyboardHolder.h"
#include "app/settings/KeyboardLinkStatus.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts and state of the sidebar's device card, read from the keyboard link at
// each change. Who is connected is the agent manager's answer, as on every other
// view; without one the link's own connection counts. Without a link the card shows
// a keyboard that never connected.
class QivletSettingsSidebarDeviceCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(KeyboardLinkStatus* link READ link WRITE setLink NOTIFY linkChanged)
    // Who is connected to the keyboard (KeyboardHolders' text, the agent manager's
    // keyboardHolder); empty or unknown: the link's own connection.
    Q_PROPERTY(QString keyboardHolder READ keyboardHolderText WRITE setKeyboardHolderText NOTIFY changed)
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
    QString keyboardHolderText() const { return m_keyboardHolder; }
    void setKeyboardHolderText(const QString& holder);
    KeyboardHolder holder() const;

    // Somebody is connected to the keyboard: the application's link or the daemon.
    bool connected() const;
    // The keyboard's name as last read; "—" while none was.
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
    QString m_keyboardHolder;
};
