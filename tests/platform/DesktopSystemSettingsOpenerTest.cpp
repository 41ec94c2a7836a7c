/*
 * Checks how macOS-style settings addresses turn into a Linux desktop's own settings program, how
 * that program is chosen, and how its run is judged. The first three tests ask an opener for a
 * command or a list of addresses and start nothing; they feed it a desktop name and a search path
 * filled by stub folders. The fourth really starts stub programs and compares the calls they
 * record with the expected ones. The last drives ProgramLaunch by itself, because patience is
 * measured on the manual scheduler, whose time moves when the test advances it, while the process
 * runs in real time.
 */
#include "foundation/ManualScheduler.h"
#include "platform/DesktopSystemSettingsOpener.h"
#include "platform/FakeSystemSettingsOpener.h"
#include "platform/ProgramLaunch.h"
#include "support/StubProgramFolder.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kBluetooth = "x-apple.systempreferences:com.apple.preference.security?Privacy_Bluetooth";
const QString kBluetoothSettings = "x-apple.systempreferences:com.apple.BluetoothSettings";
const QString kMicrophone = "x-apple.systempreferences:com.apple.preference.security?Privacy_Microphone";
const QString kSpeech = "x-apple.systempreferences:com.apple.preference.security?Privacy_SpeechRecognition";
const QString kInputMonitoring = "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent";
const QString kSiri = "x-apple.systempreferences:com.apple.Siri-Settings.extension";
const QString kPrivacy = "x-apple.systempreferences:com.apple.preference.security?Privacy";

// "program arg…" of a command by the program's file name; "-" for none.
QString shown(const std::optional<DesktopSystemSettingsOpener::Command>& command)
{
    if (!command)
        return "-";
    // The stub folder's path differs from run to run, so just the last part of the program's path
    // is kept. A program at /some/folder/systemsettings with the argument kcm_bluetooth reads
    // "systemsettings kcm_bluetooth", and without arguments there is no trailing space.
    return (QStringList{command->program.section('/', -1)} + command->arguments).join(' ');
}

}  // namespace

TEST(DesktopSystemSettingsOpener, MapsThePanesItKnowsToTheDesktopsProgramFoundOnThePath)
{
    // With both programs on the path, a result can differ by the desktop's name alone, not by what
    // happens to be installed.
    StubProgramFolder both;
    both.add("gnome-control-center");
    both.add("systemsettings");
    StubProgramFolder kdeOnly;
    kdeOnly.add("systemsettings");

    struct Case {
        const char* desktop;
        // Null stands for an empty search path, on which no program can be found.
        const StubProgramFolder* folder;
        QString address;
        const char* expected;
    };
    // The desktop's name may be a list parted by colons and in either case, as "ubuntu:GNOME" and
    // "kde" show, and an address must match as a whole, so one letter more gives no command. A
    // single pane needs the desktop's own program: GNOME with just systemsettings present gets
    // nothing for Bluetooth. The privacy page as a whole opens the settings home, for which
    // another desktop's program will do.
    const Case cases[] = {
        {"GNOME", &both, kBluetooth, "gnome-control-center bluetooth"},
        {"ubuntu:GNOME", &both, kBluetoothSettings, "gnome-control-center bluetooth"},
        {"GNOME", &both, kMicrophone, "gnome-control-center sound"},
        {"GNOME", &both, kPrivacy, "gnome-control-center"},
        {"KDE", &both, kBluetooth, "systemsettings kcm_bluetooth"},
        {"kde", &both, kBluetoothSettings, "systemsettings kcm_bluetooth"},
        {"KDE", &both, kMicrophone, "systemsettings kcm_pulseaudio"},
        {"KDE", &both, kPrivacy, "systemsettings"},
        // No pane here for these: nothing would start.
        {"GNOME", &both, kSpeech, "-"},
        {"GNOME", &both, kInputMonitoring, "-"},
        {"KDE", &both, kSiri, "-"},
        {"GNOME", &both, "", "-"},
        {"GNOME", &both, kBluetooth + "x", "-"},
        // The desktop's program is not on the path: skipped.
        {"GNOME", &kdeOnly, kBluetooth, "-"},
        {"GNOME", &kdeOnly, kMicrophone, "-"},
        {"GNOME", &kdeOnly, kPrivacy, "systemsettings"},
        {"GNOME", nullptr, kPrivacy, "-"},
    };
    for (const Case& c : cases) {
        // The missing folder comes first, so the search has to pass over it and go on to the stub
        // folder.
        const QStringList path = c.folder ? QStringList{"/nonexistent", c.folder->path()} : QStringList{};
        DesktopSystemSettingsOpener opener({c.desktop, path});
        EXPECT_EQ(shown(opener.commandFor(c.address)), c.expected) << c.desktop << " " << c.address.toStdString();
    }
}

TEST(DesktopSystemSettingsOpener, TheSettingsApplicationIsTheDesktopsOwnThenTheFirstKnownOneOnThePath)
{
    StubProgramFolder all;
    for (const char* name : {"gnome-control-center", "systemsettings", "xfce4-settings-manager", "mate-control-center"})
        all.add(name);
    // Without gnome-control-center, the desktops that lack a program of their own here have to
    // fall back on one of these two.
    StubProgramFolder twoOnly;
    twoOnly.add("systemsettings");
    twoOnly.add("xfce4-settings-manager");

    // An empty desktop name shows the order of the fallback when all four are there:
    // gnome-control-center comes first. Among the two that remain in the smaller folder,
    // systemsettings goes before xfce4-settings-manager, yet XFCE still gets its own because the
    // desktop's program is tried before that order.
    const std::tuple<const char*, const StubProgramFolder*, const char*> cases[] = {
        {"GNOME", &all, "gnome-control-center"},
        {"KDE", &all, "systemsettings"},
        {"XFCE", &all, "xfce4-settings-manager"},
        {"MATE", &all, "mate-control-center"},
        {"", &all, "gnome-control-center"},
        {"GNOME", &twoOnly, "systemsettings"},
        {"X-Cinnamon", &twoOnly, "systemsettings"},
        {"XFCE", &twoOnly, "xfce4-settings-manager"},
    };
    for (const auto& [desktop, folder, expected] : cases)
        EXPECT_EQ(shown(DesktopSystemSettingsOpener({desktop, {folder->path()}}).settingsApplicationCommand()), expected)
            << desktop;
}

TEST(DesktopSystemSettingsOpener, TheLastResortIsOnlyThePrivacySettingsAsAWhole)
{
    const QStringList combined{kBluetooth, kInputMonitoring, kMicrophone, kSpeech, kSiri, kPrivacy};
    // The search path is empty, so the answer depends on the addresses alone and not on a program
    // being found.
    EXPECT_EQ(DesktopSystemSettingsOpener({"GNOME", {}}).lastResortAddresses(combined), QStringList{kPrivacy});
    // Where every privacy pane is part of one privacy page, all of them are.
    EXPECT_EQ(FakeSystemSettingsOpener().lastResortAddresses(combined), combined);
}

TEST(DesktopSystemSettingsOpener, StartsTheProgramWithItsArgumentsAndAnswersByItsExit)
{
    ManualScheduler scheduler;
    StubProgramFolder folder;
    folder.add("gnome-control-center");
    StubProgramFolder failing;
    // This stub exits with 3, so its start succeeds and the failure shows in the exit code alone.
    failing.add("gnome-control-center", 3);

    struct Case {
        const char* what;
        // A reference, since the calls are recorded in the folder itself and read back from it
        // after the run.
        const StubProgramFolder& folder;
        const char* desktop;
        QString address;  // empty: the settings application
        bool opened;
        QStringList started;
    };
    const Case cases[] = {
        {"exit 0", folder, "GNOME", kBluetooth, true, {"gnome-control-center bluetooth"}},
        {"settings home", folder, "GNOME", kPrivacy, true, {"gnome-control-center"}},
        {"settings application", folder, "GNOME", {}, true, {"gnome-control-center"}},
        {"exit 3", failing, "GNOME", kMicrophone, false, {"gnome-control-center sound"}},
        {"no pane: answered at once", folder, "GNOME", kSpeech, false, {}},
        {"not on the path", folder, "KDE", kBluetooth, false, {}},
    };
    for (const Case& c : cases) {
        // Cases share a folder and its record grows, so the calls made earlier are counted and cut
        // off below. In the second case one call is already there, and mid(1) leaves just
        // "gnome-control-center".
        const qsizetype before = c.folder.calls().size();
        DesktopSystemSettingsOpener opener({c.desktop, {c.folder.path()}}, scheduler);
        // Stays empty until the callback runs, which keeps "not answered yet" apart from the
        // answer false.
        std::optional<bool> opened;
        auto done = [&](bool answer) { opened = answer; };
        if (c.address.isEmpty())
            opener.openSettingsApplication(done);
        else
            opener.open(c.address, done);
        // The scheduler is not advanced in this test, so an answer cannot come from patience
        // running out: it comes from the program's exit, or without a program when there is no
        // command.
        ASSERT_TRUE(waitForEvents([&] { return opened.has_value(); })) << c.what;
        EXPECT_EQ(*opened, c.opened) << c.what;
        // Tells the two kinds of failure apart: with exit 3 the program did start and is listed,
        // while a missing pane or program leaves the list empty.
        EXPECT_EQ(c.folder.calls().mid(before), c.started) << c.what;
    }
}

TEST(ProgramLaunch, AProgramStillRunningWhenThePatienceEndsHasOpenedAndIsLeftToRun)
{
    ManualScheduler scheduler;
    StubProgramFolder slow;
    slow.add("systemsettings", 0, 0.3);
    std::optional<bool> opened;
    // The guarded pointer becomes null when the process object is deleted, which is how the test
    // sees that the object cleans up after itself.
    const QPointer<QProcess> process = ProgramLaunch::start(slow.path() + "/systemsettings", {"kcm_pulseaudio"}, scheduler,
                                                            std::chrono::seconds(1), [&](bool answer) { opened = answer; });
    // One millisecond short of the patience of 1000, so the boundary itself is tested. The advance
    // takes hardly any real time, and the stub is still running.
    scheduler.advance(std::chrono::milliseconds(999));
    EXPECT_FALSE(opened.has_value());
    scheduler.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(*opened);
    // It ends by itself later, answering nothing more, and goes.
    ASSERT_TRUE(waitForEvents([&] {
        // Deferred deletions are not handled by a plain processEvents call outside a running event
        // loop, so they are sent explicitly; otherwise the pointer might not become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return process.isNull();
    }));
    EXPECT_EQ(slow.calls(), QStringList{"systemsettings kcm_pulseaudio"});
}
