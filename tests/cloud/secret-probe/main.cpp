// Drives the secret store over the desktop's Secret Service, for tests that run
// it inside a private D-Bus session:
//   qivlet-secret-probe set KEY VALUE | get KEY | remove KEY | login TOKEN
// Prints one line "available=<0|1> <result>" and exits 0, or exits 3 when the
// service did not settle within 20 s.
#include "cloud/CloudAccountManager.h"
#include "foundation/UserDefaults.h"
#include "platform/SecretKeys.h"
#include "platform/SecretServiceBackend.h"
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>

namespace {

void finish(const SecretStore& store, const QString& result)
{
    std::printf("available=%d %s\n", store.isAvailable() ? 1 : 0, qPrintable(result));
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    QTimer::singleShot(20000, [] {
        std::fprintf(stderr, "the secret service did not settle\n");
        QCoreApplication::exit(3);
    });
    SecretServiceBackend backend(SecretKeys::service());
    const QString command = args.at(0);
    const QString key = args.value(1);
    const bool login = command == QLatin1String("login");
    SecretStore store(&backend, login ? SecretKeys::preloaded() : QStringList{key}, Scheduler::standard(),
                      std::chrono::seconds(10));
    UserDefaults::setStandardDomain(QStringLiteral("lab.morvu.qivletconfig"));
    CloudAccountManager account(store, UserDefaults::standard());
    store.whenReady([&] {
        if (command == QLatin1String("get")) {
            const QString value = store.value(key);
            finish(store, value.isEmpty() ? QStringLiteral("<none>") : QStringLiteral("value=") + value);
        } else if (command == QLatin1String("set")) {
            store.setValue(key, args.value(2), [&](bool persisted) {
                finish(store, QStringLiteral("persisted=%1").arg(persisted ? 1 : 0));
            });
        } else if (command == QLatin1String("remove")) {
            store.remove(key, [&](bool persisted) {
                finish(store, QStringLiteral("persisted=%1").arg(persisted ? 1 : 0));
            });
        } else if (login) {
            account.whenStarted([&] {
                account.setPhone(QStringLiteral("13800138000"));
                account.setPassword(QStringLiteral("probe-password"));
                account.setRememberPassword(true);
                account.saveLogin(key, QJsonObject());
                // Meant for a session without a Secret Service, where every step is done at once.
                QTimer::singleShot(0, [&] {
                    finish(store, QStringLiteral("loggedIn=%1 alert=%2")
                                      .arg(account.isLoggedIn() ? 1 : 0)
                                      .arg(account.alertMessage().value_or(QStringLiteral("<none>"))));
                });
            });
        } else {
            QCoreApplication::exit(2);
        }
    });
    store.start();
    return app.exec();
}
