/*
 * Joins the settings page to the services that hold its data. Most getters read a service on each
 * call, while service signals are gathered into a few signals of the model that tell the page to
 * read again. Edits go the other way: a pick or toggle is handed to its service, and the page
 * hears of the outcome through that service's signal. The model itself keeps what belongs to the
 * page, such as the key draft, the save message and whether a permission check was asked for. Call
 * appear at each showing to bring the draft and the services up to date.
 */
#include "app/usercenter/QivletUserCenterSettingsContentModel.h"

#include "app/diagnostics/MissingMicrophone.h"
#include "app/settings/QivletGeneralSettingsStore.h"
#include "cloud/CloudAccountManager.h"
#include "foundation/LinuxWording.h"
#include "foundation/QivletAppLanguage.h"
#include "foundation/QivletAppRegion.h"
#include "foundation/UserDefaults.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/StudioNavigationRouter.h"
#include "platform/SystemSettingsOpener.h"
#include "ui/QivletAppearance.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/QivTypeTextOptimizer.h"
#include "voice/VoiceRelayService.h"

#include <QVariantMap>

namespace {

// Builds one picker entry. The value is the raw text that comes back through the pick and select
// methods, so it has to match what they compare with; the label is for display.
QVariantMap option(const QString& value, const QString& title)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), title}};
}

// Builds a row as a snapshot: granted is copied in, so the page has to read the rows again after
// permissionsChanged. The action title is left empty here and is filled in by microphoneRow.
QVariantMap permissionRow(const char* permission, const QString& title, bool granted)
{
    return {{QStringLiteral("permission"), QString::fromLatin1(permission)},
            {QStringLiteral("title"), title},
            {QStringLiteral("granted"), granted},
            {QStringLiteral("badge"), LinuxWording::text(granted ? LinuxWording::Text::permissionOnBadge
                                                                  : LinuxWording::Text::permissionOffBadge)},
            {QStringLiteral("actionTitle"), QString()}};
}

// Starts from the common row and replaces the badge and the action title while the microphone is
// missing. A granted microphone keeps the ordinary badge and the empty action.
QVariantMap microphoneRow(bool granted, const SystemSettingsOpener* opener)
{
    QVariantMap row = permissionRow("microphone", QStringLiteral("麦克风"), granted);
    if (!granted) {
        row[QStringLiteral("badge")] = MissingMicrophone::statusText();
        // The null test comes first because the opener is dereferenced after it; without an opener
        // the title is chosen as if sound settings could not be opened.
        row[QStringLiteral("actionTitle")] = MissingMicrophone::actionTitle(opener && MissingMicrophone::opensSoundSettings(*opener));
    }
    return row;
}

}  // namespace

QivletUserCenterSettingsContentModel::QivletUserCenterSettingsContentModel(QObject* parent)
    : QivletUserCenterSettingsContentModel(Services{CloudAccountManager::shared(), QivTypeTextOptimizer::shared(),
                                                    VoiceRelayService::shared(),
                                                    NativeSpeechTranscriptionService::shared(),
                                                    QivletGeneralSettingsStore::shared(), QivletAppearance::shared(),
                                                    UserDefaults::standard(), StudioNavigationRouter::center(),
                                                    &SystemSettingsOpener::system()},
                                           parent)
{
}

// The services are borrowed references and pointers and have to outlive this model, whose
// destructor still uses navigation. The key draft starts as the stored key, so the field is filled
// even before the first appear.
QivletUserCenterSettingsContentModel::QivletUserCenterSettingsContentModel(Services services, QObject* parent)
    : QObject(parent),
      m_services(services),
      m_account(services.account),
      m_appearanceLanguageGroup(new UserCenterSettingsGroup(QStringLiteral("appearanceLanguage"), QStringLiteral("外观与语言"),
                                                            QStringLiteral("主题、界面语言与地区格式"), true, this)),
      m_permissionsGroup(new UserCenterSettingsGroup(QStringLiteral("permissions"), QStringLiteral("权限与隐私"), {},
                                                     false, this)),
      m_servicesGroup(new UserCenterSettingsGroup(QStringLiteral("services"), QStringLiteral("接入与服务"),
                                                  QStringLiteral("Agent API 与 QivType"), false, this)),
      m_deviceLinkageGroup(new UserCenterSettingsGroup(QStringLiteral("deviceLinkage"), QStringLiteral("设备联动"),
                                                       QStringLiteral("Studio 与 Agent 蓝牙占用"), false, this)),
      m_apiKeyDraft(services.generalSettings.agentAPIKey())
{
    connect(m_permissionsGroup, &UserCenterSettingsGroup::expandedChanged, this,
            &QivletUserCenterSettingsContentModel::permissionsTipActiveChanged);
    connect(&m_services.appearance, &QivletAppearance::modeChanged, this,
            &QivletUserCenterSettingsContentModel::appearanceModeChanged);
    // The store reports changes of any key through one signal, so the handler lets through the
    // language and region keys alone. Both share localeChanged, which makes a change of either
    // refresh both.
    connect(&m_services.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QivletAppLanguages::storageKey() || key == QivletAppRegions::storageKey())
            emit localeChanged();
    });

    connect(&m_services.voiceRelay, &VoiceRelayService::stateChanged, this,
            &QivletUserCenterSettingsContentModel::permissionsChanged);
    // The relay, the two grants and the check summary all end in permissionsChanged, so the rows,
    // the overall state and the check result are read again together.
    for (auto signal : {&NativeSpeechTranscriptionService::microphoneGrantedChanged,
                        &NativeSpeechTranscriptionService::speechRecognitionGrantedChanged})
        connect(&m_services.nativeSpeech, signal, this, &QivletUserCenterSettingsContentModel::permissionsChanged);
    connect(&m_services.nativeSpeech, &NativeSpeechTranscriptionService::lastPermissionCheckSummaryChanged, this,
            &QivletUserCenterSettingsContentModel::permissionsChanged);
    // The subtitle hangs on the model's own signal, not on each service, so the direct emits in
    // recheckPermissions and actOnPermission update it too.
    connect(this, &QivletUserCenterSettingsContentModel::permissionsChanged, this,
            &QivletUserCenterSettingsContentModel::updatePermissionsSubtitle);
    // The group was built with an empty subtitle and no signal has come yet, so the first text is
    // set by hand.
    updatePermissionsSubtitle();

    connect(&m_services.optimizer, &QivTypeTextOptimizer::isEnabledChanged, this,
            &QivletUserCenterSettingsContentModel::cleanupChanged);
    for (auto signal : {&QivTypeTextOptimizer::statusMessageChanged, &QivTypeTextOptimizer::lastQuotaSummaryChanged})
        connect(&m_services.optimizer, signal, this, &QivletUserCenterSettingsContentModel::cleanupChanged);
    // The account may be null. The clean-up state then gets no login signal, and isLoggedIn
    // answers false.
    if (m_account)
        connect(m_account, &CloudAccountManager::isLoggedInChanged, this,
                &QivletUserCenterSettingsContentModel::cleanupChanged);

    // The tip's action only ever opens the group; the page's own clicks close it.
    m_expandToken = m_services.navigation.observe(QString::fromLatin1(NavigationNotifications::expandUserCenterPermissions),
                                                  this, [this](const QVariantMap&) { m_permissionsGroup->open(); });
}

QivletUserCenterSettingsContentModel::~QivletUserCenterSettingsContentModel()
{
    // Gives back the token taken at the end of the constructor, because the observer's callback
    // captures this model.
    m_services.navigation.unobserve(m_expandToken);
}

// --- Appearance, language and region --------------------------------------------------

QVariantList QivletUserCenterSettingsContentModel::appearanceOptions()
{
    QVariantList options;
    // The entries follow the order of allCases, so the order in the picker is decided there.
    for (const auto mode : QivletAppearanceMode::allCases())
        options << option(QivletAppearanceMode::rawValue(mode), QivletAppearanceMode::title(mode));
    return options;
}

QString QivletUserCenterSettingsContentModel::appearanceMode() const { return m_services.appearance.mode(); }

QString QivletUserCenterSettingsContentModel::appearanceNote()
{
    return LinuxWording::text(LinuxWording::Text::appearanceNote);
}

QVariantList QivletUserCenterSettingsContentModel::languageOptions()
{
    QVariantList options;
    for (const auto language : QivletAppLanguages::allCases())
        options << option(QivletAppLanguages::rawValue(language), QivletAppLanguages::title(language));
    return options;
}

QString QivletUserCenterSettingsContentModel::language() const
{
    return QivletAppLanguages::rawValue(QivletAppLanguages::stored(m_services.defaults));
}

QVariantList QivletUserCenterSettingsContentModel::regionOptions()
{
    QVariantList options;
    for (const auto region : QivletAppRegions::allCases())
        options << option(QivletAppRegions::rawValue(region), QivletAppRegions::title(region));
    return options;
}

QString QivletUserCenterSettingsContentModel::region() const
{
    return QivletAppRegions::rawValue(QivletAppRegions::stored(m_services.defaults));
}

void QivletUserCenterSettingsContentModel::pickAppearance(const QString& mode)
{
    // Text that names no known mode is ignored. Nothing is emitted here: appearanceModeChanged
    // follows from the appearance object's own signal.
    if (const auto known = QivletAppearanceMode::fromRawValue(mode))
        m_services.appearance.setModeValue(*known);
}

void QivletUserCenterSettingsContentModel::pickLanguage(const QString& language)
{
    // Looks for the case whose raw value equals the text and stores that case, so unknown text
    // never reaches the store. The return ends the search at the first match, and localeChanged is
    // left to the handler on the defaults store.
    for (const auto known : QivletAppLanguages::allCases())
        if (QivletAppLanguages::rawValue(known) == language)
            return QivletAppLanguages::store(m_services.defaults, known);
}

void QivletUserCenterSettingsContentModel::pickRegion(const QString& region)
{
    // Same search as in pickLanguage: a text that matches no region leaves the stored one as it
    // was.
    for (const auto known : QivletAppRegions::allCases())
        if (QivletAppRegions::rawValue(known) == region)
            return QivletAppRegions::store(m_services.defaults, known);
}

// --- Permissions ----------------------------------------------------------------------

QVariantList QivletUserCenterSettingsContentModel::permissionRows() const
{
    const VoiceRelayService& relay = m_services.voiceRelay;
    const NativeSpeechTranscriptionService& speech = m_services.nativeSpeech;
    // The first text of each row is its key in actOnPermission, where "microphone" is the one that
    // leads to an action. Renaming it here without changing the comparison there would leave the
    // button without effect.
    return {permissionRow("inputMonitoring", LinuxWording::text(LinuxWording::Text::inputMonitoring),
                          relay.inputMonitoringGranted()),
            permissionRow("accessibility", LinuxWording::text(LinuxWording::Text::accessibility),
                          relay.accessibilityGranted()),
            microphoneRow(speech.microphoneGranted(), m_services.opener),
            permissionRow("speechRecognition", QStringLiteral("语音转写"), speech.speechRecognitionGranted())};
}

bool QivletUserCenterSettingsContentModel::permissionsReady() const
{
    // One missing grant is enough for false: with three granted and the microphone missing, the
    // group shows the subtitle for missing permissions.
    return m_services.voiceRelay.inputMonitoringGranted() && m_services.voiceRelay.accessibilityGranted()
           && m_services.nativeSpeech.microphoneGranted() && m_services.nativeSpeech.speechRecognitionGranted();
}

void QivletUserCenterSettingsContentModel::updatePermissionsSubtitle()
{
    m_permissionsGroup->setSubtitle(permissionsReady() ? QStringLiteral("系统权限已就绪")
                                                       : LinuxWording::text(LinuxWording::Text::permissionsMissingSubtitle));
}

void QivletUserCenterSettingsContentModel::recheckPermissions()
{
    // Set before the refreshes, since a service may signal while it refreshes and the page would
    // then read recheckResult, which is empty until this flag is set.
    m_rechecked = true;
    m_services.voiceRelay.refreshPermissions(false, true);
    m_services.nativeSpeech.refreshPermissions(false, true);
    // Emitted even if no grant changed, because the flag alone can turn the result from empty into
    // text.
    emit permissionsChanged();
}

QString QivletUserCenterSettingsContentModel::recheckResult() const
{
    // A check the user did not ask for shows no result: appear refreshes the same services but
    // leaves this flag alone.
    if (!m_rechecked)
        return {};
    QStringList lines;
    // Empty summaries are left out, so one summary gives one line without a blank one beside it;
    // "a" and "b" give "a", a line break and "b".
    for (const QString& line : {m_services.voiceRelay.lastPermissionCheckSummary(), m_services.nativeSpeech.lastPermissionCheckSummary()})
        if (!line.isEmpty())
            lines << line;
    return lines.join(QLatin1Char('\n'));
}

void QivletUserCenterSettingsContentModel::actOnPermission(const QString& permission)
{
    // Other permissions have no action here, and a microphone that has been granted in the
    // meantime needs none, so a late click does nothing.
    if (permission != QLatin1String("microphone") || m_services.nativeSpeech.microphoneGranted())
        return;
    // The microphone's own check says what it found on the same line as the others.
    m_rechecked = true;
    emit permissionsChanged();
    // Without an opener there are no system settings to lead to, so what remains is to ask the
    // speech service to look again.
    if (m_services.opener)
        MissingMicrophone::act(m_services.nativeSpeech, *m_services.opener);
    else
        m_services.nativeSpeech.refreshPermissions(false, false);
}

// --- Agent API key --------------------------------------------------------------------

void QivletUserCenterSettingsContentModel::setApiKeyDraft(const QString& draft)
{
    // An equal draft returns before the signal, so a text field bound in both directions settles
    // instead of echoing its own edit.
    if (draft == m_apiKeyDraft)
        return;
    // Typing changes the draft alone; the store gets it in saveApiKey.
    m_apiKeyDraft = draft;
    emit apiKeyDraftChanged();
}

void QivletUserCenterSettingsContentModel::setApiKeyRevealed(bool revealed)
{
    if (revealed == m_apiKeyRevealed)
        return;
    m_apiKeyRevealed = revealed;
    emit apiKeyRevealedChanged();
}

void QivletUserCenterSettingsContentModel::toggleApiKeyRevealed() { setApiKeyRevealed(!m_apiKeyRevealed); }

QString QivletUserCenterSettingsContentModel::revealSymbol() const
{
    // The symbol shows what a click will do, not the present state: the struck-out eye appears
    // while the key is readable.
    return m_apiKeyRevealed ? QStringLiteral("eye.slash") : QStringLiteral("eye");
}

QString QivletUserCenterSettingsContentModel::apiKeyPlaceholder() { return QStringLiteral("sk-…"); }

QString QivletUserCenterSettingsContentModel::currentKeyLine() const
{
    // Reads the stored key and not the draft, so typing does not alter this line. With no stored
    // key the whole line is empty, leaving no label without a value.
    QivletGeneralSettingsStore& store = m_services.generalSettings;
    if (store.agentAPIKey().isEmpty())
        return {};
    return QStringLiteral("当前：") + store.maskedAgentAPIKey();
}

void QivletUserCenterSettingsContentModel::saveApiKey()
{
    // Only the latest save's answer speaks: an earlier one may settle after it.
    const quint64 generation = ++m_saveGeneration;
    // The answer may come after the page is gone. The guarded pointer is null by then, so the
    // callback captures it in place of this and tests it first.
    const QPointer<QivletUserCenterSettingsContentModel> self(this);
    // The count was raised before this call, so an answer given at once matches as well. With two
    // quick saves numbered 1 and 2, a late answer to the first finds 1 against 2 and is dropped,
    // and the message then comes from the second.
    m_services.generalSettings.setAgentAPIKey(m_apiKeyDraft, [self, generation](bool persisted) {
        if (!self || generation != self->m_saveGeneration)
            return;
        if (persisted)
            self->setSavedMessage(QStringLiteral("已保存"), false);
        else
            self->setSavedMessage(QStringLiteral("系统密钥服务不可用：API Key 仅在本次运行中有效。"), true);
    });
    // Does not wait for the answer about persistence: the current key line is read again as soon
    // as the key has been handed over.
    emit storedKeyChanged();
}

void QivletUserCenterSettingsContentModel::setSavedMessage(const QString& message, bool failed)
{
    // Text and failure state are compared together, so a repeated identical outcome emits nothing.
    // Both are written before the one signal, which keeps a reader from seeing new text with the
    // old state.
    if (message == m_apiKeySavedMessage && failed == m_apiKeySaveFailed)
        return;
    m_apiKeySavedMessage = message;
    m_apiKeySaveFailed = failed;
    emit apiKeySavedMessageChanged();
}

// --- Cloud clean-up -------------------------------------------------------------------

bool QivletUserCenterSettingsContentModel::cleanupEnabled() const { return m_services.optimizer.isEnabled(); }

QString QivletUserCenterSettingsContentModel::cleanupStatus() const { return m_services.optimizer.statusMessage(); }

QString QivletUserCenterSettingsContentModel::cleanupQuota() const { return m_services.optimizer.lastQuotaSummary(); }

bool QivletUserCenterSettingsContentModel::isLoggedIn() const { return m_account && m_account->isLoggedIn(); }

void QivletUserCenterSettingsContentModel::setCleanupEnabled(bool enabled)
{
    // Switching on needs a login, switching off does not. Logged out, true asks for the account
    // page and leaves the optimizer untouched, while false goes straight through to it.
    if (enabled && !isLoggedIn()) {
        emit openAccountRequested();
        return;
    }
    m_services.optimizer.setEnabled(enabled);
}

void QivletUserCenterSettingsContentModel::openAccount() { emit openAccountRequested(); }

// --- Bluetooth owner ------------------------------------------------------------------

void QivletUserCenterSettingsContentModel::setAgentLink(AgentLinkControl* link)
{
    if (link == m_agentLink)
        return;
    // Cuts every connection from the old link to this model, so a link that was replaced can no
    // longer trigger ownerChanged.
    if (m_agentLink)
        disconnect(m_agentLink, nullptr, this, nullptr);
    m_agentLink = link;
    if (link)
        connect(link, &AgentLinkControl::changed, this, &QivletUserCenterSettingsContentModel::ownerChanged);
    // Emitted for a null link too, because owner then falls back to the agent and the page has to
    // show that.
    emit ownerChanged();
}

QVariantList QivletUserCenterSettingsContentModel::ownerOptions()
{
    // These values have to agree with the texts that owner returns, or the picker finds no current
    // entry; ownerDescription compares with the first of them as well.
    return {option(QStringLiteral("qivletStudio"), QStringLiteral("Qivlet Studio")),
            option(QStringLiteral("agentDaemon"), QStringLiteral("qivletconfig-agent"))};
}

QString QivletUserCenterSettingsContentModel::owner() const
{
    // With no link set, the agent counts as the owner.
    return BluetoothConnectionOwners::text(m_agentLink ? m_agentLink->bluetoothConnectionOwner()
                                                       : BluetoothConnectionOwner::agentDaemon);
}

QString QivletUserCenterSettingsContentModel::ownerDescription() const
{
    // Any owner other than Studio gets the agent's description, which therefore also covers the
    // case without a link.
    if (owner() == QLatin1String("qivletStudio"))
        return LinuxWording::text(LinuxWording::Text::bluetoothOwnerStudio);
    return QStringLiteral("仅 Agent 连接蓝牙。Claude/Cursor/Codex/Kimi Code CLI Hook 才能驱动灯条与拨杆查询；本 App "
                          "里无法对键盘发 BLE 命令。");
}

void QivletUserCenterSettingsContentModel::selectOwner(const QString& owner)
{
    // A pick without a link is dropped. With one, the text is passed on as it came and no signal
    // is sent here: ownerChanged follows when the link reports a change.
    if (m_agentLink)
        m_agentLink->selectBluetoothConnectionOwner(owner);
}

// --- Each showing ---------------------------------------------------------------------

void QivletUserCenterSettingsContentModel::appear()
{
    // Puts the stored key back into the field, so a draft that was typed but not saved is lost at
    // the next showing.
    setApiKeyDraft(m_services.generalSettings.agentAPIKey());
    // The stored key may have changed while the page was hidden, and an unchanged draft would emit
    // nothing, so the current key line is refreshed separately.
    emit storedKeyChanged();
    m_services.optimizer.reload();
    // No permissionsChanged is emitted here, unlike in recheckPermissions; what the refreshes find
    // reaches the page through the connections made in the constructor.
    m_services.voiceRelay.refreshPermissions(false, true);
    // The permissions group shows the microphone's row.
    m_services.nativeSpeech.needMicrophoneState();
    m_services.nativeSpeech.refreshPermissions(false, true);
}
