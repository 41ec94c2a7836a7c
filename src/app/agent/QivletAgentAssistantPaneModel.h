#pragma once

#include "app/agent/AgentAssistantIntent.h"
#include "app/agent/AgentChatMessage.h"
#include "app/agent/AgentLinkControl.h"
#include "app/agent/AgentPetMarkLook.h"
#include "island/NimboBarPetAppearance.h"
#include "keyboard/QivletBLEManager.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <vector>

class Scheduler;
class ScopedTimer;

// The device assistant's conversation: the messages (a list model), the composer's
// draft and sending. A send shows the user's bubble and a pending one, carries out
// the request at once through the agent link, and 0.28 s later turns the pending
// bubble into the reply with its follow-ups. A conversation lives as long as its
// model: the pane makes one each time it is shown, and a reply still waiting when
// the model goes is dropped. It also gives the pane its header's status line, the
// chips and the looks of the pet marks, from the stored pet appearance (reloaded on
// every change of it). GUI thread only.
class QivletAgentAssistantPaneModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentLinkControl* control READ control WRITE setControl NOTIFY controlChanged)
    Q_PROPERTY(QivletBLEManager* bleManager READ bleManager WRITE setBleManager NOTIFY bleManagerChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    // The trimmed draft is not empty (a pending reply does not matter).
    Q_PROPERTY(bool canSend READ canSend NOTIFY draftChanged)
    // Set by every send, cleared by every reply (the first of overlapping ones).
    Q_PROPERTY(bool isTyping READ isTyping NOTIFY isTypingChanged)
    Q_PROPERTY(bool isLinkageReady READ isLinkageReady NOTIFY linkageChanged)
    // The one-click linkage was done (AgentLinkage::isEnabled): the tip that asks for it is over.
    Q_PROPERTY(bool isLinkageEnabled READ isLinkageEnabled NOTIFY linkageChanged)
    // The header's status line: its text and its dot (green when ready, else orange;
    // pulsing while working or not ready).
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusLineChanged)
    Q_PROPERTY(bool statusDotPulses READ statusDotPulses NOTIFY statusLineChanged)
    Q_PROPERTY(bool statusDotReady READ statusDotReady NOTIFY statusLineChanged)
    Q_PROPERTY(double statusDotOpacity READ statusDotOpacity NOTIFY statusLineChanged)
    // The four suggestion chips, each {"intent", "title", "phrase"}.
    Q_PROPERTY(QVariantList chips READ chips CONSTANT)
    // The header mark (working while isTyping) and a reply's avatar, resting or
    // beside a pending reply.
    Q_PROPERTY(AgentPetMarkLook headerMark READ headerMark NOTIFY markLooksChanged)
    Q_PROPERTY(AgentPetMarkLook restingAvatar READ restingAvatar NOTIFY markLooksChanged)
    Q_PROPERTY(AgentPetMarkLook workingAvatar READ workingAvatar NOTIFY markLooksChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, IsUserRole, TextRole, IsPendingRole, FollowUpsRole };
    Q_ENUM(Role)

    static constexpr std::chrono::milliseconds replyDelay{280};

    // On the process's scheduler; QML sets the control and the keyboard link.
    explicit QivletAgentAssistantPaneModel(QObject* parent = nullptr);
    QivletAgentAssistantPaneModel(AgentLinkControl* control, QivletBLEManager* bleManager, Scheduler& scheduler,
                                  QObject* parent = nullptr);
    ~QivletAgentAssistantPaneModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    const QList<AgentChatMessage>& messages() const { return m_messages; }

    AgentLinkControl* control() const { return m_control; }
    void setControl(AgentLinkControl* control);
    QivletBLEManager* bleManager() const { return m_bleManager; }
    void setBleManager(QivletBLEManager* bleManager);
    QString draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool canSend() const;
    bool isTyping() const { return m_isTyping; }
    bool isLinkageReady() const;
    bool isLinkageEnabled() const;
    QString statusText() const;
    bool statusDotPulses() const { return m_isTyping || !isLinkageReady(); }
    bool statusDotReady() const { return !m_isTyping && isLinkageReady(); }
    double statusDotOpacity() const;
    static QVariantList chips();
    const NimboBarPetAppearance& petAppearance() const { return m_petAppearance; }
    AgentPetMarkLook headerMark() const;
    AgentPetMarkLook restingAvatar() const;
    AgentPetMarkLook workingAvatar() const;

    // The pane came on screen: the agent state is read afresh.
    Q_INVOKABLE void appeared();
    // The header's brush: the agent tab's general section, where the pet is edited.
    Q_INVOKABLE void editPetAppearance();
    // Sends the trimmed draft and empties it; a blank draft changes nothing.
    Q_INVOKABLE void submitDraft();
    // Sends `text` as it stands (the draft, a follow-up, a chip's sentence). Without a
    // control nothing is sent.
    Q_INVOKABLE void sendNatural(const QString& text);

    // The chat wording of the tools' reply to `intents`.
    static QString chatifyReply(const QString& reply, const QList<AgentAssistantIntent>& intents);
    // At most three sentences to offer after a reply to `intents`.
    QStringList suggestedFollowUps(const QList<AgentAssistantIntent>& intents) const;
    // The same for QML, the intents by their raw values (unknown ones are skipped).
    Q_INVOKABLE QString chatifyReply(const QString& reply, const QStringList& intents) const;
    Q_INVOKABLE QStringList suggestedFollowUps(const QStringList& intents) const;

    static AgentChatMessage greeting();

signals:
    void controlChanged();
    void bleManagerChanged();
    void draftChanged();
    void isTypingChanged();
    void linkageChanged();
    void statusLineChanged();
    void markLooksChanged();

private:
    static QList<AgentAssistantIntent> intentsFromRawValues(const QStringList& rawValues);
    void append(const AgentChatMessage& message);
    void setTyping(bool typing);
    void deliverReply(const QUuid& pendingId, const QString& text, const QStringList& followUps);

    Scheduler& m_scheduler;
    QPointer<AgentLinkControl> m_control;
    QPointer<QivletBLEManager> m_bleManager;
    QString m_draft;
    bool m_isTyping = false;
    NimboBarPetAppearance m_petAppearance;
    QList<AgentChatMessage> m_messages;
    // One per reply still waiting; they go with the model.
    std::vector<std::unique_ptr<ScopedTimer>> m_replyTimers;
};
