#pragma once

#include "app/agent/AgentLinkControl.h"
#include "app/usercenter/UserCenterSettingsGroup.h"
#include "foundation/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class CloudAccountManager;
class NativeSpeechTranscriptionService;
class QivTypeTextOptimizer;
class QivletAppearance;
class QivletGeneralSettingsStore;
class SystemSettingsOpener;
class UserDefaults;
class VoiceRelayService;

// The user centre's settings page: its four groups, the appearance, language and
// region pickers over the user defaults (read per key as stored, written only on a
// pick), the four permission rows with their re-check, the Agent API key being
// edited with its save and masked current key, the cloud clean-up switch with its
// refusal while signed out, and the Bluetooth owner picker. Each page starts afresh
// (first group open, key hidden, no note); appear() runs the steps of each showing.
// GUI thread only.
class QivletUserCenterSettingsContentModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserCenterSettingsGroup* appearanceLanguageGroup READ appearanceLanguageGroup CONSTANT)
    Q_PROPERTY(UserCenterSettingsGroup* permissionsGroup READ permissionsGroup CONSTANT)
    Q_PROPERTY(UserCenterSettingsGroup* servicesGroup READ servicesGroup CONSTANT)
    Q_PROPERTY(UserCenterSettingsGroup* deviceLinkageGroup READ deviceLinkageGroup CONSTANT)
    // The permissions tip points at its group's header: wanted while the group is closed.
    Q_PROPERTY(bool permissionsTipActive READ permissionsTipActive NOTIFY permissionsTipActiveChanged)

    // The pickers: each option {value: raw value, label}, in order, and the raw value
    // of the option shown selected.
    Q_PROPERTY(QVariantList appearanceOptions READ appearanceOptions CONSTANT)
    Q_PROPERTY(QString appearanceMode READ appearanceMode NOTIFY appearanceModeChanged)
    Q_PROPERTY(QString appearanceNote READ appearanceNote CONSTANT)
    Q_PROPERTY(QVariantList languageOptions READ languageOptions CONSTANT)
    Q_PROPERTY(QString language READ language NOTIFY localeChanged)
    Q_PROPERTY(QVariantList regionOptions READ regionOptions CONSTANT)
    Q_PROPERTY(QString region READ region NOTIFY localeChanged)

    // Each row {permission, title, granted, badge, actionTitle}: input monitoring,
    // accessibility, microphone, speech recognition. A missing microphone's badge
    // says what is missing and its action is MissingMicrophone's; the others have
    // none (actionTitle empty).
    Q_PROPERTY(QVariantList permissionRows READ permissionRows NOTIFY permissionsChanged)
    Q_PROPERTY(bool permissionsReady READ permissionsReady NOTIFY permissionsChanged)
    // What the last re-check found ("键盘监听 已开启 · … · 检查于 …", then the
    // microphone's line); empty until one of the re-checks was pressed.
    Q_PROPERTY(QString recheckResult READ recheckResult NOTIFY permissionsChanged)

    // The key field's text, as typed.
    Q_PROPERTY(QString apiKeyDraft READ apiKeyDraft WRITE setApiKeyDraft NOTIFY apiKeyDraftChanged)
    Q_PROPERTY(bool apiKeyRevealed READ apiKeyRevealed WRITE setApiKeyRevealed NOTIFY apiKeyRevealedChanged)
    // "eye" while hidden, "eye.slash" while shown.
    Q_PROPERTY(QString revealSymbol READ revealSymbol NOTIFY apiKeyRevealedChanged)
    Q_PROPERTY(QString apiKeyPlaceholder READ apiKeyPlaceholder CONSTANT)
    // "当前：" and the masked stored key; empty while none is stored.
    Q_PROPERTY(QString currentKeyLine READ currentKeyLine NOTIFY storedKeyChanged)
    // The note under the save row once the latest save has settled; empty before.
    Q_PROPERTY(QString apiKeySavedMessage READ apiKeySavedMessage NOTIFY apiKeySavedMessageChanged)
    // The note says the key lives for this run only.
    Q_PROPERTY(bool apiKeySaveFailed READ apiKeySaveFailed NOTIFY apiKeySavedMessageChanged)

    // The clean-up switch and the lines under it.
    Q_PROPERTY(bool cleanupEnabled READ cleanupEnabled NOTIFY cleanupChanged)
    Q_PROPERTY(QString cleanupStatus READ cleanupStatus NOTIFY cleanupChanged)
    Q_PROPERTY(QString cleanupQuota READ cleanupQuota NOTIFY cleanupChanged)
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY cleanupChanged)

    // The application's agent link (the root view's); none: the picker shows the
    // default owner and a pick does nothing.
    Q_PROPERTY(AgentLinkControl* agentLink READ agentLink WRITE setAgentLink NOTIFY ownerChanged)
    // Each {value: "qivletStudio" or "agentDaemon", label}.
    Q_PROPERTY(QVariantList ownerOptions READ ownerOptions CONSTANT)
    Q_PROPERTY(QString owner READ owner NOTIFY ownerChanged)
    Q_PROPERTY(QString ownerDescription READ ownerDescription NOTIFY ownerChanged)

public:
    struct Services {
        CloudAccountManager* account;  // none: signed out
        QivTypeTextOptimizer& optimizer;
        VoiceRelayService& voiceRelay;
        NativeSpeechTranscriptionService& nativeSpeech;
        QivletGeneralSettingsStore& generalSettings;
        QivletAppearance& appearance;
        UserDefaults& defaults;
        // Where the permissions tip's action asks for its group.
        NotificationCenter& navigation;
        // What a missing microphone's row opens; none: it only looks again.
        SystemSettingsOpener* opener = nullptr;
    };

    // Over the process's services, the standard user defaults and the router's centre.
    explicit QivletUserCenterSettingsContentModel(QObject* parent = nullptr);
    explicit QivletUserCenterSettingsContentModel(Services services, QObject* parent = nullptr);
    ~QivletUserCenterSettingsContentModel() override;

    UserCenterSettingsGroup* appearanceLanguageGroup() const { return m_appearanceLanguageGroup; }
    UserCenterSettingsGroup* permissionsGroup() const { return m_permissionsGroup; }
    UserCenterSettingsGroup* servicesGroup() const { return m_servicesGroup; }
    UserCenterSettingsGroup* deviceLinkageGroup() const { return m_deviceLinkageGroup; }

    static QVariantList appearanceOptions();
    QString appearanceMode() const;
    static QString appearanceNote();
    static QVariantList languageOptions();
    QString language() const;
    static QVariantList regionOptions();
    QString region() const;

    QVariantList permissionRows() const;
    bool permissionsReady() const;
    bool permissionsTipActive() const { return !m_permissionsGroup->isExpanded(); }

    QString apiKeyDraft() const { return m_apiKeyDraft; }
    void setApiKeyDraft(const QString& draft);
    bool apiKeyRevealed() const { return m_apiKeyRevealed; }
    void setApiKeyRevealed(bool revealed);
    QString revealSymbol() const;
    static QString apiKeyPlaceholder();
    QString currentKeyLine() const;
    QString apiKeySavedMessage() const { return m_apiKeySavedMessage; }
    bool apiKeySaveFailed() const { return m_apiKeySaveFailed; }

    bool cleanupEnabled() const;
    QString cleanupStatus() const;
    QString cleanupQuota() const;
    bool isLoggedIn() const;

    AgentLinkControl* agentLink() const { return m_agentLink; }
    void setAgentLink(AgentLinkControl* link);
    static QVariantList ownerOptions();
    QString owner() const;
    QString ownerDescription() const;

    // Each showing of the page: the key field from the stored key (an unsaved edit
    // is dropped), the clean-up switch from its file, then the relay's and the speech
    // service's deferred permission re-reads.
    Q_INVOKABLE void appear();

    // A pick in a picker; a value that names no option writes nothing.
    Q_INVOKABLE void pickAppearance(const QString& mode);
    Q_INVOKABLE void pickLanguage(const QString& language);
    Q_INVOKABLE void pickRegion(const QString& region);

    // "重新检查权限": the relay's deferred re-read, then the speech service's.
    Q_INVOKABLE void recheckPermissions();
    QString recheckResult() const;
    // The row's action (only a missing microphone has one).
    Q_INVOKABLE void actOnPermission(const QString& permission);

    // The eye button.
    Q_INVOKABLE void toggleApiKeyRevealed();
    // "保存": stores the field's text trimmed; the note follows the secret store's answer.
    Q_INVOKABLE void saveApiKey();

    // The clean-up switch moved to `enabled`. On while signed out asks for the
    // account page and leaves the switch off; anything else goes to the client.
    Q_INVOKABLE void setCleanupEnabled(bool enabled);
    // "去账户登录".
    Q_INVOKABLE void openAccount();

    // A pick in the owner picker, the current owner included (the link ignores it).
    Q_INVOKABLE void selectOwner(const QString& owner);

signals:
    void permissionsTipActiveChanged();
    void appearanceModeChanged();
    void localeChanged();
    void permissionsChanged();
    void apiKeyDraftChanged();
    void apiKeyRevealedChanged();
    void storedKeyChanged();
    void apiKeySavedMessageChanged();
    void cleanupChanged();
    void ownerChanged();
    // The page's host shows its account section.
    void openAccountRequested();

private:
    void updatePermissionsSubtitle();
    void setSavedMessage(const QString& message, bool failed);

    Services m_services;
    QPointer<CloudAccountManager> m_account;
    // Children of the model.
    UserCenterSettingsGroup* m_appearanceLanguageGroup;
    UserCenterSettingsGroup* m_permissionsGroup;
    UserCenterSettingsGroup* m_servicesGroup;
    UserCenterSettingsGroup* m_deviceLinkageGroup;
    NotificationCenter::Token m_expandToken = 0;

    QString m_apiKeyDraft;
    bool m_apiKeyRevealed = false;
    bool m_rechecked = false;
    QString m_apiKeySavedMessage;
    bool m_apiKeySaveFailed = false;
    quint64 m_saveGeneration = 0;

    QPointer<AgentLinkControl> m_agentLink;
};
