#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class CloudAccountManager;
class QivTypeTextOptimizer;

// The usage data page: the account's quota per day, week and month, the clean-up
// client's quota summary under them, and the two management actions that are not
// available yet. Each showing reloads the clean-up configuration; the page asks
// nothing of the cloud service. Without an account (none made yet) it reads as
// signed out. GUI thread only.
class QivletUserCenterUsageDataContentModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY changed)
    // {title, value} for "每日", "每周" and "每月", from the account's profile.
    Q_PROPERTY(QVariantList quotaRows READ quotaRows NOTIFY changed)
    // The clean-up client's summary while signed in; empty for no line.
    Q_PROPERTY(QString quotaSummary READ quotaSummary NOTIFY changed)
    // {title, detail} of the actions shown as coming soon.
    Q_PROPERTY(QVariantList unavailableActions READ unavailableActions CONSTANT)

public:
    // The application's account and the shared clean-up client.
    explicit QivletUserCenterUsageDataContentModel(QObject* parent = nullptr);
    QivletUserCenterUsageDataContentModel(CloudAccountManager* account, QivTypeTextOptimizer& optimizer,
                                          QObject* parent = nullptr);

    bool isLoggedIn() const;
    QVariantList quotaRows() const;
    QString quotaSummary() const;
    // The summary line's text: the client's summary while signed in, else none.
    static QString quotaSummaryFor(bool signedIn, const QString& summary);
    static QVariantList unavailableActions();

    // Each showing of the page: the clean-up configuration afresh, with the
    // client's switch, status and summary from it.
    Q_INVOKABLE void appear();

signals:
    void changed();

private:
    QPointer<CloudAccountManager> m_account;
    QivTypeTextOptimizer& m_optimizer;
};
