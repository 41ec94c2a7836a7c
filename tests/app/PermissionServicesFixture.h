#pragma once

// The permission requests' services on doubles: the voice panes' speech service
// and relay, a keyboard link on the in-process simulated keyboard whose
// Bluetooth is not yet decided (so the link starts without a central), a
// recording settings opener and agent link, all on one manual clock.

#include "VoicePaneFixture.h"
#include "RecordingAgentLinkControl.h"
#include "app/diagnostics/SystemSettingsLinks.h"
#include "app/diagnostics/VoicePermissionServices.h"
#include "keyboard/QivletBLEManager.h"
#include "platform/FakeSystemSettingsOpener.h"
#include "platform/SimulatedBleTransport.h"

#include <QCoreApplication>
#include <QList>

#include <memory>

struct PermissionServicesFixture : VoicePaneFixture {
    // The permissions a test can withhold; Bluetooth "off" is authorised but powered off.
    enum class Permission { bluetoothOff, microphone, speechRecognition, siri, dictation, accessibility, inputMonitoring };

    SimulatedBleTransport transport{scheduler};
    NotificationCenter linkNotifications;
    std::unique_ptr<QivletBLEManager> link;
    FakeSystemSettingsOpener opener;
    RecordingAgentLinkControl agent;

    PermissionServicesFixture()
    {
        transport.setAuthorization(BleTransport::Authorization::NotDetermined);
        QivletBLEManager::Options options;
        options.scheduler = &scheduler;
        options.defaults = defaults.get();
        options.notifications = &linkNotifications;
        options.logFilePath = home.file(QStringLiteral("ble-comm.log"));
        options.systemLog = [](const QString&, bool) {};
        link = std::make_unique<QivletBLEManager>(transport, options);
    }

    VoicePermissionServices services() { return {*link, relay, speech, opener, scheduler}; }

    // Sets the doubles so that exactly `missing` is withheld and has every service
    // read and publish it (Bluetooth once the link has its central).
    void grantAllBut(const QList<Permission>& missing)
    {
        using P = Permission;
        transport.setAdapterState(missing.contains(P::bluetoothOff) ? BleCentral::State::PoweredOff
                                                                    : BleCentral::State::PoweredOn);
        microphone.current = missing.contains(P::microphone) ? MicrophoneAccess::Status::Denied
                                                             : MicrophoneAccess::Status::Authorized;
        pocketsphinx->ready = !missing.contains(P::speechRecognition);
        const QString assistant = QStringLiteral("com.apple.assistant.support");
        switches.set(assistant, QStringLiteral("Assistant Enabled"), !missing.contains(P::siri));
        switches.set(assistant, QStringLiteral("Dictation Enabled"), !missing.contains(P::dictation));
        inputAccess.listen = !missing.contains(P::inputMonitoring);
        inputAccess.trusted = inputAccess.post = !missing.contains(P::accessibility);
        link->ensureCentral();
        scheduler.runDue();
        link->refreshBluetoothAuthorization();
        speech.performPermissionRead(false);
        relay.performPermissionRead(false, false);
        QCoreApplication::processEvents();
    }

    // The opener's calls from `mark` on.
    QStringList callsSince(qsizetype mark) const { return opener.calls.mid(mark); }
    static QStringList combinedThenApplication()
    {
        return SystemSettingsLinks::combinedList() << QString::fromLatin1(FakeSystemSettingsOpener::settingsApplication);
    }
};
