/*
 * Checks the set-up that makes the voice shortcut F18 and switches to the pinyin input source. It
 * first writes those shortcut settings that differ into a user-defaults file and announces them,
 * then asks for the current source and selects its own if needed. Two tests use fakes that answer
 * at once; the last talks over the session bus to a controller double that holds back each reply,
 * to show that nothing blocks. The log lines are collected and compared whole, so an extra line
 * fails as well.
 */
#include "foundation/UserDefaults.h"
#include "platform/FakeDistributedNotificationCenter.h"
#include "platform/Fcitx5InputSources.h"
#include "platform/FakeInputSources.h"
#include "support/Fcitx5ControllerDouble.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"
#include "voice/DoubaoInputMethodSetup.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace {

const QString kPinyin = QString::fromLatin1(DoubaoInputMethodSetup::kInputSourceId);

// Member order matters: `setup` is handed the defaults, the fakes and a callback that appends to
// `lines`, so it is declared after them and destroyed before them.
class DoubaoInputMethodSetupTest : public ::testing::Test {
protected:
    // The eight values as the set-up writes them.
    void storeAll()
    {
        // The spelling of the keys, "Gloable" included, has to match what the set-up writes; with
        // another spelling it would find a difference and write again.
        for (const char* key : {"isStartASRShortcutEnable", "isGloableASRShortcutEnable"})
            global->setBool(QLatin1String(key), true);
        for (const char* key : {"asrShortcutKeyCode", "asrLongPressShortcutKeyCode"})
            global->setInteger(QLatin1String(key), 79);
        for (const char* key : {"asrShortcutModifierFlags", "asrLongPressShortcutModifierFlags"})
            global->setInteger(QLatin1String(key), 0);
        for (const char* key : {"asrShortcutKeyDisplay", "asrLongPressShortcutKeyDisplay"})
            global->setString(QLatin1String(key), QStringLiteral("F18"));
    }

    TempHome home;
    std::unique_ptr<UserDefaults> global{UserDefaults::atPath(home.path() + QStringLiteral("/global.json"))};
    FakeDistributedNotificationCenter notifications;
    FakeInputSources sources;
    QStringList lines;
    DoubaoInputMethodSetup setup{{*global, &notifications, &sources, [this](const QString& line) { lines.append(line); }}};
};

}  // namespace

TEST_F(DoubaoInputMethodSetupTest, WritesOnlyTheShortcutKeysThatDifferAndAnnouncesThem)
{
    // Compared as a list, so the order of the announcements counts too.
    const QStringList announced{"DoubaoImeSettings.asrLongPressShortcutKeyNotification",
                                "DoubaoImeSettings.enableStartASRShortcutNotification",
                                "DoubaoImeSettings.enableGloableASRShortcutNotification"};
    global->setString(QStringLiteral("AppleLanguages"), QStringLiteral("zh-Hans"));
    setup.configureVoiceShortcutIfNeeded();
    EXPECT_EQ(global->integer("asrLongPressShortcutKeyCode"), 79);
    EXPECT_EQ(global->boolValue("isGloableASRShortcutEnable"), true);
    EXPECT_EQ(global->string("asrShortcutKeyDisplay"), "F18");
    EXPECT_EQ(global->string("AppleLanguages"), "zh-Hans") << "other programs' keys stay";
    EXPECT_EQ(notifications.posted, announced);
    EXPECT_EQ(lines, QStringList{"doubao shortcut configured: longPress F18"});

    // All equal: nothing written, posted or logged.
    notifications.posted.clear();
    lines.clear();
    // Counts writes through the change signal, so even rewriting an equal value would be seen if
    // it were signalled.
    QSignalSpy writes(global.get(), &UserDefaults::changed);
    setup.configureVoiceShortcutIfNeeded();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(notifications.posted.isEmpty());
    EXPECT_TRUE(lines.isEmpty());

    // One differing: that key alone.
    global->setString(QStringLiteral("asrShortcutKeyDisplay"), QStringLiteral("F19"));
    // The text "79" reads the same as the number 79 and is no difference. Only the F19 above is,
    // so a single write follows.
    global->setString(QStringLiteral("asrLongPressShortcutKeyCode"), QStringLiteral("79"));
    // Drops the signals of the two changes the test itself has just made.
    writes.clear();
    setup.configureVoiceShortcutIfNeeded();
    ASSERT_EQ(writes.count(), 1);
    EXPECT_EQ(writes[0][0].toString(), "asrShortcutKeyDisplay") << "a text of equal form is left alone";
    EXPECT_EQ(global->string("asrLongPressShortcutKeyCode"), "79");
    // One differing key is enough for all three announcements to be posted again.
    EXPECT_EQ(notifications.posted, announced);
    EXPECT_EQ(lines, QStringList{"doubao shortcut configured: longPress F18"});
}

TEST_F(DoubaoInputMethodSetupTest, SelectsThePinyinSourceUnlessItIsCurrentAndLogsTheOutcome)
{
    // A current or installed value of nullopt stands for a question without an answer, unlike an
    // empty or shorter list. `refuses` makes the fake turn the selection down, and `selected`
    // lists the ids it was asked for.
    struct Case {
        std::optional<QString> current;
        std::optional<QStringList> installed;
        bool refuses;
        QStringList selected;
        QStringList lines;
    };
    const QString ok = QStringLiteral("input source selected id=%1 for 豆包输入法").arg(kPinyin);
    const QString failed = QStringLiteral("input source select failed id=%1 for 豆包输入法").arg(kPinyin);
    // In order: already current, so nothing is asked or logged; another source is current; the
    // current one is unknown, which still leads to a selection; the selection is refused; pinyin
    // is not installed, so no selection is tried; neither question is answered, which also ends in
    // the failure line.
    const Case cases[] = {
        {kPinyin, QStringList{kPinyin}, false, {}, {}},
        {QStringLiteral("keyboard-us"), QStringList{QStringLiteral("keyboard-us"), kPinyin}, false, {kPinyin}, {ok}},
        {std::nullopt, QStringList{kPinyin}, false, {kPinyin}, {ok}},
        {QStringLiteral("keyboard-us"), QStringList{kPinyin}, true, {kPinyin}, {failed}},
        {QStringLiteral("keyboard-us"), QStringList{QStringLiteral("keyboard-us")}, false, {}, {failed}},
        {std::nullopt, std::nullopt, false, {}, {failed}},
    };
    // With the shortcut settings already in place, the first half of run() logs nothing and
    // `lines` holds the selection's outcome alone.
    storeAll();
    for (const Case& c : cases) {
        sources.current = c.current;
        sources.installed = c.installed;
        sources.refuses = c.refuses;
        sources.selected.clear();
        lines.clear();
        setup.run();
        EXPECT_EQ(sources.selected, c.selected);
        EXPECT_EQ(lines, c.lines);
    }
}

// Against an input-method controller that answers each call only when told to: the
// set-up returns at once and the GUI thread keeps turning (a timer keeps firing)
// while every call waits, the calls go out in their order, and the outcome is the
// one line as before. A run asked for meanwhile follows once, after the first.
TEST_F(DoubaoInputMethodSetupTest, AsksTheInputMethodWithoutHoldingUpTheGuiThread)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (scripts/test provides a private one)";
    // The process id in the name keeps test processes on the same bus apart.
    Fcitx5ControllerDouble controller(
        QStringLiteral("lab.morvu.qivlettest.doubao.p%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(controller.isRegistered());
    controller.available = QStringList{QStringLiteral("keyboard-us"), kPinyin};
    controller.holdsReplies = true;
    Fcitx5InputSources desktop(QDBusConnection::sessionBus(), controller.service(), 60000);
    // Shares the defaults, notifications and log with the fixture but asks the bus instead of the
    // fake source list.
    DoubaoInputMethodSetup slow{{*global, &notifications, &desktop, [this](const QString& line) { lines.append(line); }}};

    int ticks = 0;
    QTimer ticker;
    // The timer can fire only while this thread's event loop turns, so a growing count proves that
    // the thread is not blocked.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);

    slow.run();
    EXPECT_TRUE(slow.isSelecting());
    EXPECT_EQ(notifications.posted.size(), 3) << "the shortcut is written before anything is asked";
    // After SetCurrentIM the current source is asked for again, which makes four calls for one
    // run.
    const QStringList order{"CurrentInputMethod", "AvailableInputMethods", "SetCurrentIM", "CurrentInputMethod"};
    for (qsizetype i = 0; i < order.size(); ++i) {
        ASSERT_TRUE(waitForEvents([&] { return controller.heldReplies() == 1; })) << "call " << i;
        EXPECT_EQ(controller.calls.value(i), order[i]);
        const int before = ticks;
        ASSERT_TRUE(waitForEvents([&] { return ticks >= before + 3; })) << "the GUI thread turns while call " << i << " waits";
        // Still one: the next call is not sent before this one has its answer.
        EXPECT_EQ(controller.heldReplies(), 1);
        // The second request must not start calls of its own now; that would raise the held
        // replies above one or break the order.
        if (i == 0)
            slow.run();  // the key again, while the first run waits
        controller.answerNext();
    }
    ASSERT_TRUE(waitForEvents([&] { return controller.heldReplies() == 1; })) << "the run that waited";
    controller.answerNext();
    ASSERT_TRUE(waitForEvents([&] { return !slow.isSelecting(); }));
    // The run that waited needs just one call: it finds pinyin current and stops. The shortcut
    // settings are equal by then too, so the log gains no further line.
    EXPECT_EQ(controller.calls, order + QStringList{"CurrentInputMethod"});
    EXPECT_EQ(controller.current, kPinyin);
    EXPECT_EQ(lines, (QStringList{"doubao shortcut configured: longPress F18",
                                  QStringLiteral("input source selected id=%1 for 豆包输入法").arg(kPinyin)}));
}
