/*
 * Tests two D-Bus layers: reading and switching input methods through an Fcitx 5 double, and
 * posting named notifications as signals. The input method calls answer through callbacks, so
 * small helpers turn each into a plain result by running events until the answer is there. The
 * double records the calls it gets, which lets the test check the order of traffic as well as the
 * results. The signal test listens on a second connection, so that the signal really crosses the
 * bus.
 */
#include "platform/DBusDistributedNotificationCenter.h"
#include "platform/Fcitx5InputSources.h"
#include "support/Fcitx5ControllerDouble.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

// Its slot is connected by name, which needs the meta-object code; that is why the moc output is
// included at the end of the file.
class Listener : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, so the comparison covers the order of the signals too.
    QStringList names;
public slots:
    void posted(const QString& name) { names.append(name); }
};

class InputMethodLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (scripts/test provides a private one)";
    }

    // Each runs the events until the layer has answered.
    static std::optional<QString> currentOf(InputSources& sources)
    {
        // The outer optional says that an answer came, the inner one is the answer, in which empty
        // means failure.
        std::optional<std::optional<QString>> answer;
        sources.currentSourceId([&](const std::optional<QString>& id) { answer = id; });
        // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
        // time-out the helper goes on and returns an empty result, with the failure already noted.
        EXPECT_TRUE(waitForEvents([&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    }
    static std::optional<QStringList> installedOf(InputSources& sources)
    {
        std::optional<std::optional<QStringList>> answer;
        sources.installedSourceIds([&](const std::optional<QStringList>& ids) { answer = ids; });
        EXPECT_TRUE(waitForEvents([&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    }
    static std::optional<bool> selecting(InputSources& sources, const QString& id)
    {
        std::optional<bool> answer;
        sources.select(id, [&](bool selected) { answer = selected; });
        EXPECT_TRUE(waitForEvents([&] { return answer.has_value(); }));
        return answer;
    }

    static QString unique(const char* tag)
    {
        return QStringLiteral("lab.morvu.qivlettest.%1.p%2").arg(QLatin1String(tag)).arg(QCoreApplication::applicationPid());
    }
};

}  // namespace

TEST_F(InputMethodLayers, Fcitx5ReadsListsAndSelectsInputMethodsAndFailsWithoutIt)
{
    // Held by pointer so that the service can be taken off the bus in the middle of the test.
    auto controller = std::make_unique<Fcitx5ControllerDouble>(unique("fcitx"));
    ASSERT_TRUE(controller->isRegistered());
    Fcitx5InputSources sources(QDBusConnection::sessionBus(), controller->service(), 30000);

    EXPECT_EQ(currentOf(sources), QStringLiteral("keyboard-us"));
    EXPECT_EQ(installedOf(sources), (QStringList{"keyboard-us", "pinyin", "hangul"}));
    // A reply to the switch is not enough: the layer reads the current method afterwards and
    // compares, so a request that was accepted without effect counts as false.
    EXPECT_EQ(selecting(sources, QStringLiteral("hangul")), false) << "answered, but not switched";
    EXPECT_EQ(selecting(sources, QStringLiteral("pinyin")), true);
    EXPECT_EQ(currentOf(sources), QStringLiteral("pinyin"));
    // The first two calls are the reads above. Each selection then makes a pair, SetCurrentIM
    // followed by CurrentInputMethod, and the last entry is the final read.
    EXPECT_EQ(controller->calls, (QStringList{"CurrentInputMethod", "AvailableInputMethods", "SetCurrentIM",
                                              "CurrentInputMethod", "SetCurrentIM", "CurrentInputMethod",
                                              "CurrentInputMethod"}));

    // Copied before the double is destroyed, so the second layer can address the same name when
    // nobody owns it.
    const QString service = controller->service();
    controller.reset();
    Fcitx5InputSources missing(QDBusConnection::sessionBus(), service, 30000);
    EXPECT_EQ(currentOf(missing), std::nullopt);
    EXPECT_EQ(installedOf(missing), std::nullopt);
    EXPECT_EQ(selecting(missing, QStringLiteral("pinyin")), false);

    // A call still out when the layer goes is never answered.
    auto slow = std::make_unique<Fcitx5ControllerDouble>(unique("slow"));
    slow->holdsReplies = true;
    bool answered = false;
    {
        Fcitx5InputSources gone(QDBusConnection::sessionBus(), slow->service(), 30000);
        gone.currentSourceId([&](const std::optional<QString>&) { answered = true; });
        // The call must have reached the double before the layer goes out of scope; otherwise the
        // test would not cover a call that is still waiting for its reply.
        ASSERT_TRUE(waitForEvents([&] { return slow->heldReplies() == 1; }));
    }
    // The reply is sent after the layer is gone, and the events run below give it the chance to
    // arrive. The callback must stay silent all the same.
    slow->answerNext();
    slow.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

TEST_F(InputMethodLayers, DistributedNotificationsArePostedSignalsWithTheName)
{
    const QString name = unique("listener");
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    Listener listener;
    // The empty service name accepts the signal from any sender, since the center posts from a
    // connection whose unique name the listener does not know.
    ASSERT_TRUE(bus.connect(QString(), QLatin1String(DBusDistributedNotificationCenter::kPath),
                            QLatin1String(DBusDistributedNotificationCenter::kInterface),
                            QLatin1String(DBusDistributedNotificationCenter::kMember), &listener,
                            SLOT(posted(QString))));
    // The match rule is in place once the bus has answered a call on that connection.
    bus.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                            "org.freedesktop.DBus", "GetId"));

    DBusDistributedNotificationCenter center;
    center.post(QStringLiteral("First.Notification"));
    center.post(QStringLiteral("Second.Notification"));
    const QStringList expected{"First.Notification", "Second.Notification"};
    QElapsedTimer waited;
    waited.start();
    // Ends as soon as both names have arrived in order, or after ten seconds; in that case the
    // comparison below fails and shows what did arrive.
    while (listener.names != expected && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(listener.names, expected);
    QDBusConnection::disconnectFromBus(name);
}

#include "InputMethodLayersTest.moc"
