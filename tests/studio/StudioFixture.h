#pragma once

#include "keyboard/SimulatedLink.h"

#include "keyboard/DefaultOLEDAssets.h"
#include "keyboard/KeyboardPictureState.h"
#include "keyboard/OceanLightConfigStore.h"
#include "navigation/StudioNavigationRouter.h"
#include "platform/KeyboardToolKeyRecord.h"
#include "studio/QivletStudioStore.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioAgentControl.h"
#include "support/ShareDirOverride.h"
#include "support/SolidGif.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The agent manager as the studio sees it, recording what the studio asks of it.
class FakeStudioAgent : public StudioAgentControl {
public:
    bool daemonHolds = false;
    bool installed = false;
    bool running = false;
    bool hooks = false;
    bool studioOwnsBluetooth = false;
    bool fellBack = false;
    bool operationInProgress = false;
    std::optional<QString> alert;
    QString problem;  // why the studio cannot have the keyboard
    bool launchApplied = false;
    QStringList calls;
    // Called by each refresh(), with the number of refreshes so far.
    std::function<void(int)> onRefresh;

    bool isAgentBLEConnected() const override { return daemonHolds; }
    bool isInstalled() const override { return installed; }
    bool isRunning() const override { return running; }
    bool hooksInstalled() const override { return hooks; }
    bool isBluetoothOwnedByStudio() const override { return studioOwnsBluetooth; }
    bool keyboardFellBackToStudio() const override { return fellBack; }
    bool isAgentOperationInProgress() const override { return operationInProgress; }
    std::optional<QString> agentUserAlert() const override { return alert; }
    QString keyboardProblem() const override { return problem; }
    bool keyboardClaimNotOurs() const override { return !problem.isEmpty() && !daemonHolds; }
    void setProblem(const QString& text)
    {
        problem = text;
        emit keyboardProblemChanged();
    }
    void clearAgentUserAlert() override
    {
        alert.reset();
        emit agentUserAlertChanged();
    }
    bool didApplyLaunchBluetoothPreference() const override { return launchApplied; }
    void setDidApplyLaunchBluetoothPreference() override { launchApplied = true; }
    void applyStoredBluetoothOwnerAtLaunch(QivletBLEManager&) override { calls << QStringLiteral("launchOwner"); }
    void setBluetoothOwnerToAgentDaemon(QivletBLEManager&) override
    {
        calls << QStringLiteral("ownerDaemon");
        setStudioOwnsBluetooth(false);
    }
    void setBluetoothOwnerToStudio(QivletBLEManager&) override
    {
        calls << QStringLiteral("ownerStudio");
        setStudioOwnsBluetooth(true);
    }
    void refresh() override
    {
        calls << QStringLiteral("refresh");
        if (onRefresh)
            onRefresh(int(calls.count(QStringLiteral("refresh"))));
    }
    void install() override { calls << QStringLiteral("install"); }
    void start() override { calls << QStringLiteral("start"); }
    void sendSwitchOverride(std::optional<quint8> value) override
    {
        calls << QStringLiteral("override=") + (value ? QString::number(*value) : QStringLiteral("null"));
    }

    void setDaemonHolds(bool holds)
    {
        daemonHolds = holds;
        emit isAgentBLEConnectedChanged();
    }
    void setStudioOwnsBluetooth(bool owns)
    {
        studioOwnsBluetooth = owns;
        emit bluetoothOwnerChanged();
    }
};

// A studio on the simulated keyboard with a manual clock, its own user defaults and
// notification centre, and default animations of two frames each in a share folder
// of its own. The keyboard is one the studio wrote before (see
// recordTheConfigurationAsWritten), unless a test takes it as it ships.
class StudioFixture : public ::testing::Test {
protected:
    StudioFixture()
    {
        QDir().mkpath(share.filePath(QStringLiteral("DefaultOLED")));
        for (const char* name : {"claude_0", "cursor", "codex"})
            writeGif(defaultAsset(QString::fromLatin1(name)), 2);
        StudioNavigationRouter::setCenter(&sim.notifications);
        // Every slot holds an animation unless a test empties it.
        for (int mode = 0; mode < 4; ++mode)
            sim.keyboard.setPictureState(mode, {quint16(10 + 70 * mode), 12, 100, 70});
    }
    ~StudioFixture() override
    {
        studio.reset();
        StudioNavigationRouter::setCenter(nullptr);
    }

    QString defaultAsset(const QString& name) const { return share.filePath(QStringLiteral("DefaultOLED/") + name + ".gif"); }

    // A GIF of `frames` solid frames of 16 × 8 pixels.
    static void writeGif(const QString& path, int frames) { ASSERT_TRUE(writeSolidGif(path, frames)) << path.toStdString(); }

    // The factory configuration, its animations in this fixture's share folder.
    QivletStudioDraft defaultConfiguration() const
    {
        QivletStudioDraft draft = QivletStudioDraft::defaultDraft();
        for (QivletModeSlot slot : QivletModeSlots::allCases) {
            QivletModeDraft mode = draft.draft(slot);
            const auto name = DefaultOLEDAssets::assetName(QivletModeSlots::rawValue(slot));
            mode.oled.localAssetPath = name ? std::optional<QString>(defaultAsset(*name)) : std::nullopt;
            draft.updateMode(mode);
        }
        return draft;
    }

    // The configuration stored, and with no record of what the keyboard holds, so that
    // a studio made next counts it as written (unless `keyboardAsShipped`).
    void storeConfiguration(const QivletStudioDraft& draft)
    {
        QivletStudioStore(*sim.defaults).save(draft);
        forgetWhatWasWritten();
    }
    void forgetWhatWasWritten()
    {
        sim.defaults->remove(QivletStudioStore::kSyncRecordKey);
        sim.defaults->remove(QLatin1String(KeyboardToolKeyRecord::kKey));
    }
    // Where no record of the keyboard is stored, what the studio made next loads counts
    // as what the keyboard holds (a keyboard this studio wrote before), so that nothing
    // starts unwritten; the record is stored so. Tests of a keyboard as it ships, which
    // the studio has never written, set `keyboardAsShipped`.
    void recordTheConfigurationAsWritten()
    {
        const QivletStudioStore store(*sim.defaults);
        if (keyboardAsShipped || sim.defaults->contains(QivletStudioStore::kSyncRecordKey))
            return;
        store.saveSyncRecord({store.load().value_or(QivletStudioDraft::defaultDraft()),
                              OceanLightConfigStore(*sim.defaults).load(), {}});
    }
    void setGeneration(const QString& raw)
    {
        sim.defaults->setString(QString::fromLatin1(QivletStudioViewModel::kPreviewGenerationKey), raw);
    }

    // The studio on the link (created first when needed), shown once unless told otherwise;
    // `configure` adds services.
    QivletStudioViewModel& makeStudio(QivletStudioPresentation presentation = QivletStudioPresentation::embeddedClient,
                                      const std::function<void(QivletStudioViewModel::Services&)>& configure = {},
                                      bool show = true)
    {
        if (!sim.link)
            sim.create();
        recordTheConfigurationAsWritten();
        QivletStudioViewModel::Services services;
        services.scheduler = &sim.scheduler;
        services.defaults = sim.defaults.get();
        services.notifications = &sim.notifications;
        services.agent = &agent;
        if (configure)
            configure(services);
        studio = std::make_unique<QivletStudioViewModel>(*sim.link, presentation, services);
        statusLines = std::make_unique<QStringList>();
        QObject::connect(studio.get(), &QivletStudioViewModel::syncStatusMessageChanged, studio.get(),
                         [this] { statusLines->append(studio->syncStatusMessage()); });
        if (show)
            studio->appear();
        return *studio;
    }

    // Moves the clock in small steps, letting queued work (the encoder's answers)
    // arrive, until `done` holds or `limit` has passed. The clock moves only once the
    // encoder's background jobs are done, so a slow machine cannot run it past them.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(120))
    {
        for (std::chrono::milliseconds t{0}; t <= limit; t += std::chrono::milliseconds(5)) {
            QThreadPool::globalInstance()->waitForDone(30000);
            QCoreApplication::processEvents();
            sim.settle();
            if (done())
                return true;
            sim.run(std::chrono::milliseconds(5));
        }
        return done();
    }
    bool settleWrite()
    {
        return runUntil([this] {
            return !studio->isSyncing() && !studio->isAutoSyncingDefaultOLEDs() && !studio->isWritingShippedKeys();
        });
    }

    QTemporaryDir share;
    ShareDirOverride shareOverride{share.path()};
    SimulatedLink sim;
    FakeStudioAgent agent;
    std::unique_ptr<QivletStudioViewModel> studio;
    std::unique_ptr<QStringList> statusLines;
    bool keyboardAsShipped = false;
};
