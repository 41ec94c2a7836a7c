#include "foundation/ManualScheduler.h"
#include "platform/FakeSecretBackend.h"
#include "platform/OnDemandSecretBackend.h"
#include "platform/SecretStore.h"
#include "platform/SecretsModule.h"
#include "support/WaitUntil.h"
#include "support/WarningLog.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// The module is found beside the program (here the test program) and makes a backend:
// what a build that forgot it, or a module that lost its export, would break. Making one
// asks the service nothing yet.
TEST(SecretsModule, OpensBesideTheProgramAndMakesTheBackend)
{
    const auto backend = SecretsModule::makeBackend(QStringLiteral("qivlet-test"));
    ASSERT_TRUE(backend) << SecretsModule::errorString().toStdString();
    EXPECT_TRUE(SecretsModule::errorString().isEmpty());

    OnDemandSecretBackend onDemand(QStringLiteral("qivlet-test"));
    EXPECT_FALSE(onDemand.isLoaded()) << "opened by the first operation, not before";
}

// The application's store over a module that cannot be opened: it is made once, says why,
// and the store keeps what it is given in memory for the run, as without a service.
TEST(SecretsModule, WithoutTheModuleTheStoreSaysWhyAndKeepsItsSecretsForTheRun)
{
    int attempts = 0;
    OnDemandSecretBackend backend(QStringLiteral("qivlet-test"), [&](const QString&, QString& whyNot) {
        ++attempts;
        whyNot = QStringLiteral("lib/libqivlet-secrets.so: cannot open shared object file");
        return std::unique_ptr<SecretBackend>();
    });
    ManualScheduler scheduler;
    SecretStore store(&backend, {"token", "password"}, scheduler, 10s);
    WarningLog warnings;
    store.start();
    EXPECT_FALSE(store.isReady()) << "the failure is answered later, as the service would";
    ASSERT_TRUE(waitForEvents([&] { return store.isReady(); }));
    EXPECT_FALSE(store.isAvailable());
    EXPECT_TRUE(store.hasService());
    EXPECT_EQ(attempts, 1);
    EXPECT_FALSE(backend.isLoaded());
    ASSERT_EQ(warnings.lines.size(), 2) << warnings.lines.join('\n').toStdString();
    EXPECT_TRUE(warnings.lines[0].contains("module cannot be opened"));
    EXPECT_TRUE(warnings.lines[0].contains("libqivlet-secrets.so: cannot open shared object file"));
    EXPECT_TRUE(warnings.lines[1].contains("kept in memory for this run"));

    std::optional<bool> persisted;
    store.setValue("token", "t-1", [&](bool saved) { persisted = saved; });
    EXPECT_EQ(persisted, false);
    EXPECT_EQ(store.value("token"), "t-1");

    std::optional<bool> removed;
    store.remove("token", [&](bool saved) { removed = saved; });
    ASSERT_TRUE(waitForEvents([&] { return removed.has_value(); }));
    EXPECT_FALSE(*removed);
    EXPECT_EQ(store.value("token"), "");
    EXPECT_EQ(attempts, 1) << "the module is tried once a run";
}

// Once made, every operation goes to the module's backend, in order.
TEST(SecretsModule, OnceMadeEveryOperationGoesToTheBackend)
{
    auto* made = new FakeSecretBackend;
    made->items = {{"token", "t-1"}};
    OnDemandSecretBackend backend(QStringLiteral("qivlet-test"), [&](const QString& service, QString&) {
        EXPECT_EQ(service, "qivlet-test");
        return std::unique_ptr<SecretBackend>(made);
    });
    ManualScheduler scheduler;
    SecretStore store(&backend, {"token"}, scheduler, 10s);
    store.start();
    ASSERT_TRUE(store.isReady());
    EXPECT_TRUE(backend.isLoaded());
    EXPECT_EQ(store.value("token"), "t-1");
    store.setValue("password", "p-2");
    store.remove("token");
    EXPECT_EQ(made->log(), QStringList({"read token", "write password", "remove token"}));
    EXPECT_EQ(made->items.value("password"), "p-2");
    EXPECT_TRUE(store.isAvailable());
}
