/*
 * Checks a store that reads a fixed set of keys from a secret service at its start, answers from
 * memory after that, and passes changes on to the service. The fake backend can hold its answers
 * back until they are released, and the manual scheduler moves the time limit by hand, so late and
 * absent answers can be played through. A failed or unanswered read or write makes the store work
 * in memory only, and each change's callback says whether it was persisted.
 */
#include "foundation/ManualScheduler.h"
#include "platform/FakeSecretBackend.h"
#include "platform/SecretStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Members are destroyed in reverse order, so the store goes before the backend and the scheduler
// it was given; keep them declared in this order.
struct Fixture {
    ManualScheduler scheduler;
    FakeSecretBackend backend;
    std::unique_ptr<SecretStore> store;

    SecretStore& make(QStringList keys = {"token", "password", "apiKey"})
    {
        store = std::make_unique<SecretStore>(&backend, std::move(keys), scheduler, 10s);
        return *store;
    }
};

}  // namespace

TEST(SecretStore, PreloadsEveryKeyAndRunsWaitingStepsOnceReady)
{
    Fixture f;
    f.backend.items = {{"token", "t-1"}, {"apiKey", "sk-9"}, {"other", "x"}};
    // Held before the start, since the fake otherwise answers inside start() and the state before
    // readiness could not be seen.
    f.backend.hold();
    SecretStore& store = f.make();
    QStringList steps;
    store.whenReady([&] { steps << "first"; });
    store.start();
    EXPECT_FALSE(store.isReady());
    // One read for each of the three keys is out at the same time; none waits for another's
    // answer.
    EXPECT_EQ(f.backend.waiting(), 3u);
    f.backend.releaseAll();
    ASSERT_TRUE(store.isReady());
    EXPECT_TRUE(store.isAvailable());
    // The store is ready by now, so this step runs inside the call.
    store.whenReady([&] { steps << "later"; });
    EXPECT_EQ(steps, QStringList({"first", "later"}));
    EXPECT_EQ(store.value("token"), "t-1");
    EXPECT_EQ(store.value("apiKey"), "sk-9");
    EXPECT_EQ(store.value("password"), "");
    EXPECT_EQ(store.value("other"), "") << "only the known keys are read";
}

TEST(SecretStore, WhatMakesTheStartFallBackToMemoryOnly)
{
    struct Case {
        const char* name;
        bool failOneRead;
        bool neverAnswer;
        bool noBackend;
        bool available;
    };
    const Case cases[] = {
        {"every read answers (missing items included)", false, false, false, true},
        {"one read fails", true, false, false, false},
        {"the service never answers", false, true, false, false},
        {"no secret service at all", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.backend.items = {{"token", "t-1"}};
        if (c.failOneRead)
            f.backend.failingReads = {"password"};
        if (c.neverAnswer)
            f.backend.hold();
        SecretStore store(c.noBackend ? nullptr : &f.backend, {"token", "password"}, f.scheduler, 10s);
        store.start();
        // The full limit passes in every case. It ends the wait for the silent service; where the
        // answers are already in, it must change nothing.
        f.scheduler.advance(10s);
        EXPECT_TRUE(store.isReady());
        EXPECT_EQ(store.isAvailable(), c.available);
        // A failed read costs the availability but does not count as a failed write.
        EXPECT_FALSE(store.writeFailed());
        // What the service did give serves the run.
        EXPECT_EQ(store.value("token"), c.neverAnswer || c.noBackend ? "" : "t-1");
        f.backend.releaseAll();  // a late answer changes nothing
        EXPECT_EQ(store.value("token"), c.neverAnswer || c.noBackend ? "" : "t-1");
    }
}

TEST(SecretStore, OneJobPerKeyAtATimeAndOnlyTheLatestChangeWaits)
{
    Fixture f;
    SecretStore& store = f.make();
    store.start();
    f.backend.hold();
    QList<bool> outcomes;
    auto record = [&](bool persisted) { outcomes << persisted; };
    // With "a" held in flight, "b", the removal and "c" replace one another in the single waiting
    // place, so only "c" is sent after it.
    store.setValue("token", "a", record);
    store.setValue("token", "b", record);
    store.remove("token", record);
    store.setValue("token", "c", record);
    store.setValue("password", "p", record);
    EXPECT_EQ(store.value("token"), "c") << "the cache changes at once";
    // The first release answers "a" and "p" and so lets "c" go out; the second covers the answer
    // to "c".
    f.backend.releaseAll();
    f.backend.releaseAll();
    // The first three log entries are the reads made by the start.
    EXPECT_EQ(f.backend.log().mid(3), QStringList({"write token", "write password", "write token"}));
    EXPECT_EQ(f.backend.mostInFlightForOneKey(), 1);
    EXPECT_EQ(f.backend.items.value("token"), "c");
    // Five callbacks for three writes: a change that was replaced while waiting is told the
    // outcome too.
    EXPECT_EQ(outcomes, QList<bool>({true, true, true, true, true}));
    EXPECT_TRUE(store.isAvailable());
}

TEST(SecretStore, AFailedOrSilentWriteSwitchesToMemoryOnlyAndKeepsTheValue)
{
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "the write never answers" : "the write fails");
        Fixture f;
        SecretStore& store = f.make();
        store.start();
        QSignalSpy failed(&store, &SecretStore::writeFailedFor);
        if (silent)
            f.backend.hold();
        else
            f.backend.failWrites = true;
        std::optional<bool> outcome;
        store.setValue("token", "secret", [&](bool persisted) { outcome = persisted; });
        f.scheduler.advance(10s);
        // An empty optional is not equal to false, so a callback that never ran fails here as
        // well.
        ASSERT_EQ(outcome, false);
        EXPECT_FALSE(store.isAvailable());
        EXPECT_TRUE(store.writeFailed());
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), "token");
        EXPECT_EQ(store.value("token"), "secret");

        // The late answer and a service that works again do not bring the writing back.
        f.backend.releaseAll();
        f.backend.failWrites = false;
        const auto asked = f.backend.log().size();
        std::optional<bool> later;
        store.setValue("apiKey", "k", [&](bool persisted) { later = persisted; });
        EXPECT_EQ(later, false);
        EXPECT_EQ(f.backend.log().size(), asked) << "nothing more is written to the service";
        store.remove("token");
        EXPECT_EQ(f.backend.log().last(), "remove token") << "a removal is still tried";
        EXPECT_EQ(store.value("token"), "");
    }
}

TEST(SecretStore, AChangeMadeBeforeItsKeyWasReadWins)
{
    Fixture f;
    f.backend.items = {{"token", "old"}};
    f.backend.hold();
    SecretStore& store = f.make({"token"});
    store.start();
    // The read is still unanswered here. Its "old" arrives after this change and must not
    // overwrite it in the cache.
    store.setValue("token", "new");
    f.backend.releaseAll();
    EXPECT_TRUE(store.isReady());
    EXPECT_EQ(store.value("token"), "new");
    EXPECT_EQ(f.backend.items.value("token"), "new");
}
