#pragma once

#include "cloud/CloudCleanupSession.h"
#include "cloud/HttpExchange.h"
#include "studio/StudioTextCleanup.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;
class Scheduler;
class SecretStore;

// The client of the cloud text clean-up (QivType): its configuration file, its
// switch, its state and quota lines, the account's session (token, profile,
// logout), and the clean-up of a finished transcript. The access token lives in
// the secret store only; the file holds the empty text in its place. Nothing is
// cached: every operation reads the file anew. Failures never reach the caller;
// they show in statusMessage. GUI thread only.
class QivTypeTextOptimizer final : public StudioTextCleanup, public CloudCleanupSession {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(QString lastQuotaSummary READ lastQuotaSummary NOTIFY lastQuotaSummaryChanged)
    // What went wrong with the last clean-up sent, in the status line's words, kept
    // while the state line is derived again; empty once one went well.
    Q_PROPERTY(QString lastFailure READ lastFailure NOTIFY lastFailureChanged)
public:
    struct Services {
        Scheduler& scheduler;
        SecretStore& secrets;
        QString configPath;
        // The scheduler, the application's secret store, "typeless_config.json" in the home.
        static Services standard();
    };

    static constexpr const char* kProcessPath = "api/v1/typeless/process";
    // A clean-up that has not answered by then gives way to the raw text.
    static constexpr std::chrono::seconds kRequestTimeout{6};

    // Loads the configuration (writing the default one when there is no file) and
    // derives the published state; again each time the secret store becomes ready.
    explicit QivTypeTextOptimizer(Services services, QObject* parent = nullptr);
    ~QivTypeTextOptimizer() override;

    // The one instance, created on first use; tests put their own in place (not
    // owned); nullptr restores the default.
    static QivTypeTextOptimizer& shared();
    static void setShared(QivTypeTextOptimizer* optimizer);
    static QivTypeTextOptimizer* create(QQmlEngine*, QJSEngine*);

    // The built-in base of the cloud service, the account's default too.
    static QString fallbackAPIBase();

    bool isEnabled() const override { return m_isEnabled; }
    QString statusMessage() const { return m_statusMessage; }
    QString lastQuotaSummary() const { return m_lastQuotaSummary; }
    QString lastFailure() const { return m_lastFailure; }

    // Reads the configuration and derives the switch and both lines from it.
    Q_INVOKABLE void reload();
    // The clean-up switch, stored and published.
    Q_INVOKABLE void setEnabled(bool enabled) override;

    // The account's session.
    void patchCloudToken(const QString& token) override;
    void setUserProfile(const QJsonObject& profile) override;
    void clearSessionKeepToggle() override;

    // Cleans up one transcript when the clean-up is on and signed in: `done` gets
    // the cleaned text, or `transcript` unchanged on any refusal or failure. It
    // runs later on the GUI thread, exactly once, unless the optimizer is
    // destroyed first. Several clean-ups may run at once.
    using Completion = std::function<void(const QString& text)>;
    void processIfEnabled(const QString& transcript, Completion done);

    // What the studio reads and sets (StudioTextCleanup).
    QVariantMap loadConfig() override;
    void setIsEnabled(bool enabled) override;
    void updateStatus(const QVariantMap& config) override;

    // The file's object over the defaults, the token from the secret store.
    QJsonObject loadConfigObject();
    void updateStatus(const QJsonObject& config);

signals:
    void statusMessageChanged();
    void lastQuotaSummaryChanged();
    void lastFailureChanged();

private:
    void ensureConfigFileExists();
    // False when the file could not be written (the status line says so). Not
    // `durable`: the call does not wait for the disk.
    bool saveConfig(const QJsonObject& config, bool durable = true);
    void setStatusMessage(const QString& message);
    void setLastQuotaSummary(const QString& summary);
    void later(Completion done, const QString& text);
    // The cleaned text of a reply; nothing when it is refused (the status line says why).
    std::optional<QString> readReply(const HttpExchange::Reply& reply);
    void setLastFailure(const QString& failure);

    Services m_services;
    HttpExchange* m_exchange;
    bool m_isEnabled = false;
    QString m_statusMessage;
    QString m_lastQuotaSummary;
    QString m_lastFailure;
};
