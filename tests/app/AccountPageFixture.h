#pragma once

#include "cloud/CloudAccountManager.h"
#include "foundation/ManualScheduler.h"
#include "foundation/UserDefaults.h"
#include "platform/FakeSecretBackend.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"
#include "support/CloudBaseOverride.h"
#include "support/StubHttpServer.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"
#include "voice/QivTypeTextOptimizer.h"

#include <QJsonDocument>

#include <memory>

// What an account page stands on: the account on secrets in memory against a
// loopback stub of the cloud service, the clean-up client on a scratch
// configuration, and a manual clock. While it lives, its account is the shared
// one (the latest made), so is its clean-up client and its clock is the standard one.
struct AccountPageFixture {
    static constexpr const char* kConfigFile = ".local/share/NimboKeyboard/typeless_config.json";
    static inline const QByteArray kLogin = "/prod-api/api/v1/auth/login";
    static inline const QByteArray kMe = "/prod-api/api/v1/auth/users/me";

    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file(QStringLiteral("defaults.json")))};
    ManualScheduler scheduler;
    FakeSecretBackend backend;
    std::unique_ptr<SecretStore> secrets;
    StubHttpServer server;
    CloudBaseOverride base{server.baseUrl() + QStringLiteral("/prod-api")};
    std::unique_ptr<QivTypeTextOptimizer> optimizer;
    std::unique_ptr<CloudAccountManager> account;

    // Signed in: an access token stored from an earlier run, and the phone number.
    explicit AccountPageFixture(bool signedIn = false)
    {
        if (signedIn) {
            backend.items.insert(SecretKeys::cloudAccessToken(), QStringLiteral("t-1"));
            defaults->setString(QStringLiteral("lab.morvu.qivletconfig.cloud.phone"), QStringLiteral("13800138000"));
        }
        // The pages' own models run on the standard scheduler.
        Scheduler::setStandard(&scheduler);
        secrets = std::make_unique<SecretStore>(&backend, SecretKeys::preloaded(), scheduler);
        optimizer = std::make_unique<QivTypeTextOptimizer>(
            QivTypeTextOptimizer::Services{scheduler, *secrets, home.file(QString::fromLatin1(kConfigFile))});
        QivTypeTextOptimizer::setShared(optimizer.get());
        account = std::make_unique<CloudAccountManager>(*secrets, *defaults, scheduler);
        account->setCleanupSession(optimizer.get());
        secrets->start();
        // The profile refresh of a signed-in page waits for its answer until told.
        server.answer(kMe, StubHttpServer::Answer::silent());
        server.answer(kLogin, StubHttpServer::Answer::silent());
    }
    ~AccountPageFixture()
    {
        QivTypeTextOptimizer::setShared(nullptr);
        if (&Scheduler::standard() == &scheduler)
            Scheduler::setStandard(nullptr);
    }

    void writeConfig(const QJsonObject& config) const
    {
        home.write(QString::fromLatin1(kConfigFile), QJsonDocument(config).toJson());
    }
    bool requested(const QByteArray& path, int count)
    {
        return waitForEvents([&] { return server.countFor(path) == count; }, std::chrono::seconds(10));
    }
    bool settled()
    {
        return waitForEvents([&] { return !account->isBusy(); }, std::chrono::seconds(10));
    }
};
