/*
 * Checks that a fresh live-state file saying a tool is at work does not make the island look busy
 * when no daemon stands behind it. The journey first makes sure that no presence lock or daemon
 * exists, then starts listening, writes the file, and waits until its light state has been read.
 * After that it examines the live state, the island's state and the texts of the resting island.
 */
#include "JourneyUser.h"
#include "Journeys.h"

#include "../road/RoadIsland.h"

// The bridge holds the link in a pointer that needs the whole type.
#include "keyboard/QivletBLEManager.h"

#include "app/QivletConfigApp.h"
#include "app/island/NimboBarBridge.h"
#include "foundation/DaemonPresence.h"
#include "foundation/Paths.h"
#include "island/NimboBarState.h"
#include "keyboard/QivletLiveState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>


using namespace std::chrono_literals;

void Journeys::olderDaemonsLiveState(JourneyUser& user)
{
    const QString path = Paths::liveStateFile();
    user.step(QStringLiteral("a live-state file of an older build, just written: at work, no sessions, no presence lock, no daemon"));
    // Both conditions must hold before the file is written; with a lock or an answering daemon the
    // journey would test a different case.
    if (!user.check(DaemonPresence::look(DaemonPresence::lockPath(path)) == DaemonPresence::Seen::unknown,
                    QStringLiteral("a presence lock lies beside the live-state file"))
        || !user.check(!DaemonPresence::answersOn(Paths::agentSocket()), QStringLiteral("a daemon answers on %1").arg(Paths::agentSocket())))
        return;
    QivletLiveState& live = *user.app().bleManager().liveState();
    // Queued after the island's own deliveries of the live state: once this one runs
    // with the file's light state read, the island has taken that reading too.
    bool taken = false;
    QObject watching;
    QObject::connect(&live, &QivletLiveState::liveIDEStateValueChanged, &watching,
                     [&] { taken = taken || live.liveIDEStateValue() == 3; }, Qt::QueuedConnection);
    // Milliseconds become seconds with three decimals: 1500 gives "1.500". The same text fills
    // every %1 in the file, so its three times agree and are current, and age cannot be why the
    // file is disregarded.
    const QString now = QString::number(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0, 'f', 3);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes elsewhere and puts the file in place on commit, so the application cannot
    // read half of it. The folder has to exist first, and commit also reports an earlier failed
    // write.
    QSaveFile file(path);
    if (!user.check(file.open(QIODevice::WriteOnly), QStringLiteral("%1 cannot be written").arg(path)))
        return;
    file.write(QStringLiteral(R"({"working":true,"workingTs":%1,"stateValue":3,"stateTs":%1,"workMode":2,"ts":%1})").arg(now).toUtf8());
    if (!user.check(file.commit(), QStringLiteral("%1 cannot be written").arg(path)))
        return;

    user.step(QStringLiteral("its next reading leaves the island at rest: nobody keeps that file"));
    // The checks below expect an island at rest, which would also be true before the file was
    // read. Waiting for the reading is what gives them meaning.
    if (!user.waitUntil([&] { return taken; }, QStringLiteral("the live-state file's light state is not read")))
        return;
    NimboBarState& island = user.app().nimboBarBridge().state();
    user.check(!live.agentWorking(), QStringLiteral("the live state reads a tool at work"));
    user.check(!island.agentRunning() && island.compactStatusSecondary() != QLatin1String("editing")
                   && island.agentStatus() == NimboBarAgentStatus::idle,
               QStringLiteral("the island reads \"%1 · %2\"").arg(island.compactStatusPrimary(), island.compactStatusSecondary()));
    const QString shown = RoadIsland::restingTexts();
    user.check(!shown.contains(QLatin1String("editing")), QStringLiteral("the resting island reads \"%1\"").arg(shown));
}
