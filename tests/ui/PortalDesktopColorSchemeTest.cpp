/*
 * Checks how the desktop's light or dark preference is read from the settings portal on the D-Bus
 * session bus, from decoding raw values to following a live service. The live tests put a fake
 * portal object behind PortalService, which claims the portal's bus name on a connection of its
 * own, then build a PortalDesktopColorScheme and turn the event loop until the answer arrives.
 * They skip when there is no session bus or the name cannot be claimed.
 */
#include "ui/PortalDesktopColorScheme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using Preference = DesktopColorScheme::Preference;

namespace {

// Puts the value in `depth` layers of QDBusVariant: 0 gives it back as it is, 2 is the shape the
// older portal's Read answers with.
QVariant wrapped(const QVariant& value, int depth)
{
    QVariant v = value;
    for (int i = 0; i < depth; ++i)
        v = QVariant::fromValue(QDBusVariant(v));
    return v;
}

// A settings portal of version 2 (ReadOne) on its own bus connection.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint value = 0;
public slots:
    QDBusVariant ReadOne(const QString& nameSpace, const QString& key)
    {
        return QDBusVariant(nameSpace == "org.freedesktop.appearance" && key == "color-scheme" ? QVariant(value)
                                                                                               : QVariant());
    }
};

// A portal before version 2: only Read, with the value wrapped twice.
class OldFakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint value = 0;
public slots:
    // With no ReadOne slot here, a caller trying it gets an error reply and has to turn to Read.
    QDBusVariant Read(const QString&, const QString&) { return QDBusVariant(QVariant::fromValue(QDBusVariant(value))); }
};

struct PortalService {
    explicit PortalService(QObject* object)
        : connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal")))
    {
        // The chain stops at the first failure: if the name is already owned, the object is not
        // exported, `registered` comes out false and the test skips.
        registered = connection.isConnected()
                     && connection.registerService(QString::fromLatin1(PortalDesktopColorScheme::kService))
                     && connection.registerObject(QString::fromLatin1(PortalDesktopColorScheme::kPath), object,
                                                  QDBusConnection::ExportAllSlots);
    }
    ~PortalService()
    {
        connection.unregisterObject(QString::fromLatin1(PortalDesktopColorScheme::kPath));
        connection.unregisterService(QString::fromLatin1(PortalDesktopColorScheme::kService));
        // connectToBus hands back an existing connection when its name is in use, so the name is
        // given up here and the next service connects afresh.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }
    void signalChange(const QString& nameSpace, uint value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(PortalDesktopColorScheme::kPath),
                                                         QString::fromLatin1(PortalDesktopColorScheme::kInterface),
                                                         QStringLiteral("SettingChanged"));
        // The QDBusVariant makes the third argument travel as a D-Bus variant; a plain uint would
        // turn the signature ssv into ssu.
        signal << nameSpace << QStringLiteral("color-scheme") << QVariant::fromValue(QDBusVariant(value));
        connection.send(signal);
    }

    QDBusConnection connection;
    bool registered = false;
};

bool sessionBusAvailable() { return QDBusConnection::sessionBus().isConnected(); }

}  // namespace

TEST(PortalDesktopColorScheme, PortalValuesAndTheirWrappings)
{
    // A signed 1 counts like an unsigned one, but the text "1" gives no preference, although
    // QVariant could convert it to a number.
    const std::tuple<QVariant, int, Preference> rows[] = {
        {QVariant(0u), 0, Preference::NoPreference},   {QVariant(1u), 0, Preference::PreferDark},
        {QVariant(2u), 0, Preference::PreferLight},    {QVariant(1u), 1, Preference::PreferDark},
        {QVariant(2u), 2, Preference::PreferLight},    {QVariant(7u), 1, Preference::NoPreference},
        {QVariant(int(1)), 1, Preference::PreferDark}, {QVariant(QStringLiteral("1")), 1, Preference::NoPreference},
        {QVariant(), 1, Preference::NoPreference},
    };
    for (const auto& [value, depth, expected] : rows)
        EXPECT_EQ(PortalDesktopColorScheme::fromPortalValue(wrapped(value, depth)), expected)
            << value.toString().toStdString() << " wrapped " << depth;
}

TEST(PortalDesktopColorScheme, WithoutABusThereIsNoPreference)
{
    PortalDesktopColorScheme scheme(QDBusConnection(QStringLiteral("not-connected")));
    EXPECT_EQ(scheme.preference(), Preference::NoPreference);
}

TEST(PortalDesktopColorScheme, ReadsThePortalAndFollowsItsSignal)
{
    if (!sessionBusAvailable())
        GTEST_SKIP() << "no session bus";
    FakePortal portal;
    // Stays 1 throughout while the signal below carries 2, so the light preference at the end has
    // to come from the signal's argument, not from a second read.
    portal.value = 1;
    PortalService service(&portal);
    if (!service.registered)
        GTEST_SKIP() << "a settings portal already runs on this bus";

    PortalDesktopColorScheme scheme;
    // The fake portal lives on this thread, so its slot can answer only while the event loop runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheme.preference() == Preference::PreferDark; }, 5000));

    QSignalSpy changed(&scheme, &DesktopColorScheme::preferenceChanged);
    service.signalChange(QStringLiteral("org.gnome.desktop.interface"), 2);
    service.signalChange(QStringLiteral("org.freedesktop.appearance"), 2);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(scheme.preference(), Preference::PreferLight);
    EXPECT_EQ(changed.count(), 1) << "other namespaces are ignored";
}

TEST(PortalDesktopColorScheme, FallsBackToReadOnOlderPortals)
{
    if (!sessionBusAvailable())
        GTEST_SKIP() << "no session bus";
    OldFakePortal portal;
    portal.value = 1;
    PortalService service(&portal);
    if (!service.registered)
        GTEST_SKIP() << "a settings portal already runs on this bus";

    PortalDesktopColorScheme scheme;
    EXPECT_TRUE(QTest::qWaitFor([&] { return scheme.preference() == Preference::PreferDark; }, 5000));
}

#include "PortalDesktopColorSchemeTest.moc"
