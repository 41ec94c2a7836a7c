/*
 * Drives the assistant's chat pane as a list model whose rows are the messages. Sent text becomes
 * a user row and a pending row, is resolved to intents, and those are carried out at once through
 * AgentAssistantTools. The reply is worded immediately too but shown after a delay, when a timer
 * fills the pending row in place. Meanwhile the typing flag changes the status line and the pet
 * marks. Link changes arrive through the observed control and refresh whatever depends on the
 * linkage.
 */
#include "app/agent/QivletAgentAssistantPaneModel.h"

#include "app/agent/AgentAssistantRouter.h"
#include "app/agent/AgentAssistantTools.h"
#include "app/agent/AgentLinkControl.h"
#include "app/agent/AgentLinkObservation.h"
#include "app/agent/AgentLinkage.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Scheduler.h"
#include "island/NimboBarPetAppearanceSettings.h"
#include "keyboard/QivletBLEManager.h"
#include "navigation/StudioNavigationRouter.h"

#include <QHash>

#include <algorithm>

// Starts without a control; until setControl supplies one, the linkage reads as not ready and
// sendNatural ignores what it is given.
QivletAgentAssistantPaneModel::QivletAgentAssistantPaneModel(QObject* parent)
    : QivletAgentAssistantPaneModel(nullptr, nullptr, Scheduler::standard(), parent)
{
}

QivletAgentAssistantPaneModel::QivletAgentAssistantPaneModel(AgentLinkControl* control, QivletBLEManager* bleManager,
                                                             Scheduler& scheduler, QObject* parent)
    : QAbstractListModel(parent), m_scheduler(scheduler), m_bleManager(bleManager),
      m_petAppearance(NimboBarPetAppearanceSettings::appearance()), m_messages{greeting()}
{
    // The status text and dot are derived from the linkage, so this relay saves each emitter of
    // linkageChanged from having to signal them separately.
    connect(this, &QivletAgentAssistantPaneModel::linkageChanged, this, &QivletAgentAssistantPaneModel::statusLineChanged);
    NotificationCenter::defaultCenter().observe(QString::fromLatin1(NimboBarPetAppearanceSettings::didChangeNotification), this,
                                                [this](const QVariantMap&) {
                                                    m_petAppearance = NimboBarPetAppearanceSettings::appearance();
                                                    emit markLooksChanged();
                                                });
    // Comes last so that the relay above is already connected when the first linkageChanged is
    // emitted.
    setControl(control);
}

QivletAgentAssistantPaneModel::~QivletAgentAssistantPaneModel() = default;

AgentChatMessage QivletAgentAssistantPaneModel::greeting()
{
    return {QUuid::createUuid(), false, QStringLiteral("我是设备管家。先启用联动，再说「查联动状态」或点下面的建议。"), false,
            {QStringLiteral("一键启用联动"), QStringLiteral("帮我查一下联动状态"), QStringLiteral("打开联动页")}};
}

int QivletAgentAssistantPaneModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant QivletAgentAssistantPaneModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes that are invalid, out of range or have a parent, which at() below relies on,
    // since it requires a row inside the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AgentChatMessage& message = m_messages.at(index.row());
    switch (role) {
    case IdRole: return message.id.toString(QUuid::WithoutBraces);
    case IsUserRole: return message.isUser;
    case Qt::DisplayRole:
    case TextRole: return message.text;
    case IsPendingRole: return message.isPending;
    case FollowUpsRole: return message.followUps;
    default: return {};
    }
}

QHash<int, QByteArray> QivletAgentAssistantPaneModel::roleNames() const
{
    return {{IdRole, "id"}, {IsUserRole, "isUser"}, {TextRole, "text"}, {IsPendingRole, "isPending"}, {FollowUpsRole, "followUps"}};
}

void QivletAgentAssistantPaneModel::setControl(AgentLinkControl* control)
{
    // A false result ends the call without signals. Otherwise linkageChanged is emitted by hand,
    // because the new control may already differ from the old one without sending any change of
    // its own.
    if (!AgentLinkObservation::replace(m_control, control, this, &QivletAgentAssistantPaneModel::linkageChanged))
        return;
    emit controlChanged();
    emit linkageChanged();
}

void QivletAgentAssistantPaneModel::setBleManager(QivletBLEManager* bleManager)
{
    if (m_bleManager == bleManager)
        return;
    // Takes effect with the next message, as sendNatural reads the link each time it builds the
    // tools.
    m_bleManager = bleManager;
    emit bleManagerChanged();
}

void QivletAgentAssistantPaneModel::setDraft(const QString& draft)
{
    if (m_draft == draft)
        return;
    m_draft = draft;
    emit draftChanged();
}

bool QivletAgentAssistantPaneModel::canSend() const { return !m_draft.trimmed().isEmpty(); }

bool QivletAgentAssistantPaneModel::isLinkageReady() const { return m_control && AgentLinkage::isReady(*m_control); }

bool QivletAgentAssistantPaneModel::isLinkageEnabled() const { return m_control && AgentLinkage::isEnabled(*m_control); }

QString QivletAgentAssistantPaneModel::statusText() const
{
    // Typing outranks the linkage state here and in statusDotOpacity, so the line and the dot
    // switch together when setTyping signals.
    if (m_isTyping)
        return QStringLiteral("正在处理…");
    return isLinkageReady() ? QStringLiteral("联动就绪 · 可以说自然语言下达任务") : QStringLiteral("联动未就绪 · 可说「一键启用联动」");
}

double QivletAgentAssistantPaneModel::statusDotOpacity() const
{
    if (m_isTyping)
        return 1.0;
    return isLinkageReady() ? 0.85 : 0.9;
}

QVariantList QivletAgentAssistantPaneModel::chips()
{
    using I = AgentAssistantIntent;
    QVariantList chips;
    // The list order is the order of the chips. The intent travels as its raw value, the form that
    // intentsFromRawValues turns back into the enumeration.
    for (const I intent : {I::status, I::enableLinkage, I::giveBluetoothToAgent, I::openStatusSection})
        chips << QVariantMap{{QStringLiteral("intent"), RawValues::rawValue(intent)},
                             {QStringLiteral("title"), AgentAssistantIntents::chipTitle(intent)},
                             {QStringLiteral("phrase"), AgentAssistantIntents::naturalPhrase(intent)}};
    return chips;
}

AgentPetMarkLook QivletAgentAssistantPaneModel::headerMark() const
{
    return AgentPetMarkLook::make(m_petAppearance, m_isTyping, AgentPetMarkLook::Place::header);
}

AgentPetMarkLook QivletAgentAssistantPaneModel::restingAvatar() const
{
    return AgentPetMarkLook::make(m_petAppearance, false, AgentPetMarkLook::Place::avatar);
}

AgentPetMarkLook QivletAgentAssistantPaneModel::workingAvatar() const
{
    return AgentPetMarkLook::make(m_petAppearance, true, AgentPetMarkLook::Place::avatar);
}

void QivletAgentAssistantPaneModel::appeared()
{
    if (m_control)
        m_control->refresh();
}

void QivletAgentAssistantPaneModel::editPetAppearance()
{
    StudioNavigationRouter::selectAgentSection(QivletAgentConfigSection::general);
}

void QivletAgentAssistantPaneModel::submitDraft()
{
    // Copied before the draft is cleared, since setDraft empties the member this text comes from.
    const QString text = m_draft.trimmed();
    if (text.isEmpty())
        return;
    setDraft(QString());
    sendNatural(text);
}

// The order matters: the user's row comes first, then the pending row whose id the timer keeps,
// then the actions. Actions run synchronously, so by the time the reply is visible their calls
// have long returned.
void QivletAgentAssistantPaneModel::sendNatural(const QString& text)
{
    if (!m_control)
        return;
    append({QUuid::createUuid(), true, text, false, {}});
    const QUuid pendingId = QUuid::createUuid();
    setTyping(true);
    append({pendingId, false, QString(), true, {}});

    // Everything the message asks for happens now; only its reply waits.
    const QList<AgentAssistantIntent> intents = AgentAssistantRouter::resolveAll(text);
    const QString reply = AgentAssistantTools(*m_control, m_bleManager.data()).runAll(intents);
    const QString phrased = chatifyReply(reply, intents);
    // Computed after the actions have run, because the suggestions after a status query depend on
    // whether the linkage is ready at this moment.
    const QStringList followUps = suggestedFollowUps(intents);

    // Each message has its own timer, so a second message sent during the delay does not cancel
    // the first reply. Spent timers are cleared here on the next send and not in deliverReply,
    // which runs from within the timer's own callback and would destroy it there.
    std::erase_if(m_replyTimers, [](const std::unique_ptr<ScopedTimer>& timer) { return !timer->isActive(); });
    auto timer = std::make_unique<ScopedTimer>(m_scheduler);
    timer->startSingleShot(replyDelay,
                           [this, pendingId, phrased, followUps] { deliverReply(pendingId, phrased, followUps); });
    m_replyTimers.push_back(std::move(timer));
}

void QivletAgentAssistantPaneModel::deliverReply(const QUuid& pendingId, const QString& text, const QStringList& followUps)
{
    // Looked up by id rather than by a remembered row, so the reply finds its own placeholder even
    // when later messages have been added. With no such row left, the reply is appended as a new
    // message instead of being lost.
    const auto it = std::find_if(m_messages.begin(), m_messages.end(),
                                 [&](const AgentChatMessage& message) { return message.id == pendingId; });
    if (it == m_messages.end()) {
        append({QUuid::createUuid(), false, text, false, followUps});
    } else {
        it->isUser = false;
        it->text = text;
        it->isPending = false;
        it->followUps = followUps;
        const QModelIndex changed = index(int(it - m_messages.begin()));
        // Both text roles are listed because data() serves the same text under each; a view bound
        // to the one left out would keep the empty placeholder.
        emit dataChanged(changed, changed, {IsUserRole, Qt::DisplayRole, TextRole, IsPendingRole, FollowUpsRole});
    }
    setTyping(false);
}

void QivletAgentAssistantPaneModel::append(const AgentChatMessage& message)
{
    const int row = int(m_messages.size());
    // The row range is announced before the list grows: with three messages the new one is row 3,
    // first and last alike. Changing m_messages outside this bracket would leave attached views
    // out of step with rowCount.
    beginInsertRows({}, row, row);
    m_messages.append(message);
    endInsertRows();
}

void QivletAgentAssistantPaneModel::setTyping(bool typing)
{
    if (m_isTyping == typing)
        return;
    // Set before the signals, as listeners read the status text, the dot and the header mark back
    // at once, and those depend on this flag.
    m_isTyping = typing;
    emit isTypingChanged();
    emit statusLineChanged();
    emit markLooksChanged();
}

QString QivletAgentAssistantPaneModel::chatifyReply(const QString& reply, const QList<AgentAssistantIntent>& intents)
{
    using I = AgentAssistantIntent;
    if (intents.isEmpty())
        return QStringLiteral("这句话我还没学会。可以点下面的建议，或者说「你能做什么」。");
    if (intents == QList<I>{I::help})
        return reply;
    // Compares the whole list, so a status query combined with another request, such as enabling
    // the linkage, falls through to the general openers.
    if (intents == QList<I>{I::status})
        return QStringLiteral("当前联动：\n\n") + reply;
    // The same reply gets the same opener for the whole run (the seed changes per launch).
    static const char* const openers[] = {"好的：", "收到：", "结果："};
    // The divisor must match the number of openers, or the index would leave entries unused or run
    // past the array.
    const QString opener = QString::fromUtf8(openers[qHash(reply, QHashSeed::globalSeed()) % 3]);
    return opener + QStringLiteral("\n\n") + reply;
}

// The first matching case wins, so the order of the tests is a priority. A message that both
// enables the linkage and asks for the status gets the suggestions of the enabling case, as that
// test comes earlier.
QStringList QivletAgentAssistantPaneModel::suggestedFollowUps(const QList<AgentAssistantIntent>& intents) const
{
    using I = AgentAssistantIntent;
    const QString status = QStringLiteral("帮我查一下联动状态");
    const QString statusPage = QStringLiteral("打开联动页");
    const QString cursorHook = QStringLiteral("装一下 Cursor 的 hook");
    const auto has = [&](I intent) { return intents.contains(intent); };
    if (intents.isEmpty())
        return {QStringLiteral("你能做什么"), QStringLiteral("一键启用联动"), statusPage};
    if (has(I::help))
        return {QStringLiteral("一键启用联动"), status, QStringLiteral("把蓝牙交给 Agent")};
    if (has(I::enableLinkage) || has(I::startAgent))
        return {status, cursorHook, statusPage};
    // Offers the next useful step: the device page once the linkage is ready, otherwise the
    // one-click linkage.
    if (has(I::status))
        return {isLinkageReady() ? QStringLiteral("打开我的设备") : QStringLiteral("一键启用联动"), statusPage};
    if (has(I::giveBluetoothToAgent))
        return {status, statusPage, QStringLiteral("打开我的设备")};
    if (has(I::installCursorHook) || has(I::installClaudeHook))
        return {status, QStringLiteral("把蓝牙交给 Agent")};
    if (has(I::openApproveKey) || has(I::openVoiceKey) || has(I::openHardwareMode))
        return {status, QStringLiteral("把蓝牙交回 Studio")};
    return {status, statusPage};
}

QList<AgentAssistantIntent> QivletAgentAssistantPaneModel::intentsFromRawValues(const QStringList& rawValues)
{
    QList<AgentAssistantIntent> intents;
    for (const QString& raw : rawValues)
        if (const auto intent = RawValues::parse<AgentAssistantIntent>(raw))
            intents << *intent;
    return intents;
}

QString QivletAgentAssistantPaneModel::chatifyReply(const QString& reply, const QStringList& intents) const
{
    return chatifyReply(reply, intentsFromRawValues(intents));
}

QStringList QivletAgentAssistantPaneModel::suggestedFollowUps(const QStringList& intents) const
{
    return suggestedFollowUps(intentsFromRawValues(intents));
}
