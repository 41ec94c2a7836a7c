#include "platform/DBusDistributedNotificationCenter.h"
#include "platform/Fcitx5InputSources.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

struct InputMethodEntry {
    QString uniqueName, name, nativeName, icon, label, language;
    bool configurable = false;
};

QDBusArgument& operator<<(QDBusArgument& argument, const InputMethodEntry& entry)
{
    argument.beginStructure();
    argument << entry.uniqueName << entry.name << entry.nativeName << entry.icon << entry.label << entry.language
             << entry.configurable;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, InputMethodEntry& entry)
{
    argument.beginStructure();
    argument >> entry.uniqueName >> entry.name >> entry.nativeName >> entry.icon >> entry.label >> entry.language
        >> entry.configurable;
    argument.endStructure();
    return argument;
}

}  // namespace

Q_DECLARE_METATYPE(InputMethodEntry)

namespace {

// An input-method controller on a bus connection and thread of its own (the
// layer under test waits for its answers).
class FakeController : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.fcitx.Fcitx.Controller1")
public:
    QString current = QStringLiteral("keyboard-us");
    QStringList available{QStringLiteral("keyboard-us"), QStringLiteral("pinyin"), QStringLiteral("hangul")};

public slots:
    QString CurrentInputMethod() { return current; }
    QList<InputMethodEntry> AvailableInputMethods()
    {
        QList<InputMethodEntry> entries;
        for (const QString& id : std::as_const(available))
            entries.append({id, id, id, {}, {}, QStringLiteral("zh_CN"), false});
        return entries;
    }
    // Switches only to an input method of the current group, and says nothing either way.
    void SetCurrentIM(const QString& id)
    {
        if (id != QLatin1String("hangul"))
            current = id;
    }
};

class Listener : public QObject {
    Q_OBJECT
public:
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
        qDBusRegisterMetaType<InputMethodEntry>();
        qDBusRegisterMetaType<QList<InputMethodEntry>>();
    }

    static QString unique(const char* tag)
    {
        return QStringLiteral("lab.morvu.qivlettest.%1.p%2").arg(QLatin1String(tag)).arg(QCoreApplication::applicationPid());
    }
};

}  // namespace

TEST_F(InputMethodLayers, Fcitx5ReadsListsAndSelectsInputMethodsAndFailsWithoutIt)
{
    const QString service = unique("fcitx");
    QDBusConnection serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, service);
    QThread thread;
    thread.start();
    auto* controller = new FakeController;
    controller->moveToThread(&thread);
    ASSERT_TRUE(serverBus.registerObject(QStringLiteral("/controller"), controller, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverBus.registerService(service));

    Fcitx5InputSources sources(QDBusConnection::sessionBus(), service);
    EXPECT_EQ(sources.currentSourceId(), QStringLiteral("keyboard-us"));
    EXPECT_EQ(sources.installedSourceIds(), (QStringList{"keyboard-us", "pinyin", "hangul"}));
    EXPECT_FALSE(sources.select(QStringLiteral("hangul")));
    EXPECT_TRUE(sources.select(QStringLiteral("pinyin")));
    EXPECT_EQ(sources.currentSourceId(), QStringLiteral("pinyin"));

    serverBus.unregisterService(service);
    QDBusConnection::disconnectFromBus(service);
    QMetaObject::invokeMethod(controller, &QObject::deleteLater);
    thread.quit();
    thread.wait();

    Fcitx5InputSources missing(QDBusConnection::sessionBus(), service);
    EXPECT_EQ(missing.currentSourceId(), std::nullopt);
    EXPECT_EQ(missing.installedSourceIds(), std::nullopt);
    EXPECT_FALSE(missing.select(QStringLiteral("pinyin")));
}

TEST_F(InputMethodLayers, DistributedNotificationsArePostedSignalsWithTheName)
{
    const QString name = unique("listener");
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    Listener listener;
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
    while (listener.names != expected && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(listener.names, expected);
    QDBusConnection::disconnectFromBus(name);
}

#include "InputMethodLayersTest.moc"
