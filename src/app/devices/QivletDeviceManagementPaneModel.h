#pragma once

#include "agentmanager/KeyboardHolder.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

class AgentLinkControl;
class QivletBLEManager;

// The settings window's my-devices pane: the keyboard's card with its connect hint,
// and the device page in place of the list. It keeps nothing: whether the device
// page shows belongs to the host (showsDetail, bound from the host; the pane asks
// for changes with showsDetailEdited) and everything else is read from the
// keyboard link and the agent link as they publish. GUI thread only.
class QivletDeviceManagementPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QivletBLEManager* bleManager READ bleManager WRITE setBleManager NOTIFY changed)
    Q_PROPERTY(AgentLinkControl* agentLink READ agentLink WRITE setAgentLink NOTIFY changed)
    Q_PROPERTY(bool showsDetail READ showsDetail WRITE setShowsDetail NOTIFY changed)
    // The host gave an action to leave the pane: "关闭" shows.
    Q_PROPERTY(bool hasClose READ hasClose WRITE setHasClose NOTIFY changed)

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString hintTitle READ hintTitle CONSTANT)
    Q_PROPERTY(QString hintMessage READ hintMessage CONSTANT)
    Q_PROPERTY(QString pointerBadge READ pointerBadge CONSTANT)
    // The card and the device page's header. isConnected is the application's own
    // link; who is connected (the status and the hint) is the agent link's answer.
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY changed)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY changed)
    Q_PROPERTY(bool anyoneConnected READ anyoneConnected NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // "电量 N%" while connected, else empty.
    Q_PROPERTY(QString batteryText READ batteryText NOTIFY changed)
    Q_PROPERTY(bool showsHint READ showsHint NOTIFY changed)
    // The connect tip speaks of the hint's button: wanted while the list shows the hint.
    Q_PROPERTY(bool connectTipActive READ connectTipActive NOTIFY changed)
    Q_PROPERTY(QString connectButtonTitle READ connectButtonTitle NOTIFY changed)
    Q_PROPERTY(bool connectEnabled READ connectEnabled NOTIFY changed)
    // Empty unless the agent holds the keyboard.
    Q_PROPERTY(QString connectHelp READ connectHelp NOTIFY changed)

public:
    explicit QivletDeviceManagementPaneModel(QObject* parent = nullptr);
    ~QivletDeviceManagementPaneModel() override;

    QivletBLEManager* bleManager() const { return m_link; }
    void setBleManager(QivletBLEManager* link);
    AgentLinkControl* agentLink() const { return m_agent; }
    void setAgentLink(AgentLinkControl* agent);
    bool showsDetail() const { return m_showsDetail; }
    void setShowsDetail(bool shows);
    bool hasClose() const { return m_hasClose; }
    void setHasClose(bool hasClose);

    static QString title();
    static QString subtitle();
    static QString hintTitle();
    static QString hintMessage();
    static QString pointerBadge();
    QString deviceName() const;
    bool isConnected() const;
    QString statusText() const;
    QString batteryText() const;
    bool anyoneConnected() const { return holder() != KeyboardHolder::nobody; }
    bool showsHint() const { return !anyoneConnected(); }
    bool connectTipActive() const { return showsHint() && !m_showsDetail; }
    QString connectButtonTitle() const;
    bool connectEnabled() const;
    QString connectHelp() const;

    // A click on the card.
    Q_INVOKABLE void openDetail();
    // The hint's button: the device page first, then the link connects.
    Q_INVOKABLE void connectKeyboard();
    // "返回": the list, whether or not the host gave a close.
    Q_INVOKABLE void back();
    // "关闭".
    Q_INVOKABLE void close();

signals:
    void changed();
    // The pane asks its host to set its flag.
    void showsDetailEdited(bool shows);
    // The pane asks its host to leave it.
    void closeRequested();

private:
    void editShowsDetail(bool shows);
    bool agentHoldsKeyboard() const;
    KeyboardHolder holder() const;

    QPointer<QivletBLEManager> m_link;
    QPointer<AgentLinkControl> m_agent;
    std::vector<QMetaObject::Connection> m_linkConnections;
    bool m_showsDetail = false;
    bool m_hasClose = false;
};
