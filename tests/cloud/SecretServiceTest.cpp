/*
 * Runs the qivlet-secret-probe program on a private session bus, with and without a keyring, and
 * compares what it prints, what the files under its home contain and what the keyring holds. Each
 * probe call is a process of its own, so a value that a later call reads cannot come from the
 * memory of an earlier one. Every test creates the home first, then the bus, whose keyring lives
 * in that home, and stops if the bus has no address. Two tests also open a Keyring to look at the
 * stored items directly over D-Bus.
 */
#include "PrivateSessionBus.h"

#include "support/BuiltProgram.h"
#include "support/TempHome.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Folds a failure into the returned text, so a comparison that fails shows the exit code and the
// error output instead of an empty string.
QString probe(const PrivateSessionBus& bus, const QStringList& arguments)
{
    const BuiltProgram::Run run = BuiltProgram::run(QStringLiteral("qivlet-secret-probe"), arguments, {},
                                                    bus.environment(), std::chrono::seconds(30));
    if (!run.finished || run.exitCode != 0)
        return QStringLiteral("failed (%1): %2").arg(run.exitCode).arg(QString::fromUtf8(run.standardError));
    return QString::fromUtf8(run.standardOutput).trimmed();
}

// Hidden entries have to be included because the configuration lies under .config. The search is
// for raw bytes, so it finds a secret only where it is stored in clear; files that cannot be
// opened are passed over.
QStringList filesHolding(const QString& folder, const QByteArray& needle)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            found << file.fileName();
    }
    return found;
}

// The keyring as another program on the bus sees it.
struct Keyring {
    explicit Keyring(const PrivateSessionBus& bus)
        : connection(QDBusConnection::connectToBus(bus.address(), QStringLiteral("keyring-check")))
    {
    }
    // Qt keeps connections by name, and connecting again under a name in use returns the old
    // connection. Without this the Keyring of the next test would still talk to the bus of this
    // one.
    ~Keyring() { QDBusConnection::disconnectFromBus(QStringLiteral("keyring-check")); }

    // The list arrives as a D-Bus argument that qdbus_cast has to unpack. If the property could
    // not be read, the result is an empty list.
    QList<QDBusObjectPath> items() { return qdbus_cast<QList<QDBusObjectPath>>(property(QStringLiteral("/org/freedesktop/secrets/aliases/default"), QStringLiteral("org.freedesktop.Secret.Collection"), "Items")); }
    QVariant itemProperty(const QDBusObjectPath& item, const char* name)
    {
        return property(item.path(), QStringLiteral("org.freedesktop.Secret.Item"), name);
    }
    // Get takes the interface and the property name in this order and wraps its answer in a
    // variant, hence the two steps of unpacking. A reply without arguments gives an invalid
    // QVariant.
    QVariant property(const QString& path, const QString& interface, const char* name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), path,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << interface << QString::fromLatin1(name);
        const QDBusMessage reply = connection.call(get);
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first().value<QDBusVariant>().variant();
    }
    // Returns false if the call ends in a D-Bus error.
    bool lock()
    {
        QDBusMessage lock = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                                                           QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
        lock << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath("/org/freedesktop/secrets/aliases/default")});
        return connection.call(lock).type() == QDBusMessage::ReplyMessage;
    }

    QDBusConnection connection;
};

}  // namespace

TEST(SecretService, AnItemWrittenIsPreloadedByTheNextStoreAndCanBeRemoved)
{
    TempHome home;
    PrivateSessionBus bus(home.path(), true);
    ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();

    // Shows that the keyring starts without the item, so the value read further down must come
    // from the set between them.
    EXPECT_EQ(probe(bus, {"get", "cloud.accessToken"}), "available=1 <none>");
    EXPECT_EQ(probe(bus, {"set", "cloud.accessToken", "tok-3f9a"}), "available=1 persisted=1");
    EXPECT_EQ(probe(bus, {"get", "cloud.accessToken"}), "available=1 value=tok-3f9a");
    EXPECT_TRUE(filesHolding(home.path(), "tok-3f9a").isEmpty()) << "the keyring keeps it encrypted";
    EXPECT_EQ(probe(bus, {"remove", "cloud.accessToken"}), "available=1 persisted=1");
    EXPECT_EQ(probe(bus, {"get", "cloud.accessToken"}), "available=1 <none>");
}

TEST(SecretService, WithoutOneALoginLastsTheRunAndNoFileHoldsTheToken)
{
    TempHome home;
    PrivateSessionBus bus(home.path(), false);
    ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();

    EXPECT_EQ(probe(bus, {"login", "tok-7c21"}),
              "available=0 loggedIn=1 alert=系统密钥服务不可用：登录仅在本次运行中有效，密码不会被记住。");
    // Guards the two searches below: if no configuration had been written, finding no token in it
    // would prove nothing.
    EXPECT_TRUE(QFile::exists(home.file(".config/lab.morvu/lab.morvu.qivletconfig.json"))) << "the login was stored";
    EXPECT_EQ(filesHolding(home.path(), "tok-7c21"), QStringList());
    EXPECT_EQ(filesHolding(home.path(), "probe-password"), QStringList());
    // The login above lived in a process that has ended, so a new one must find nothing.
    EXPECT_EQ(probe(bus, {"get", "cloud.accessToken"}), "available=0 <none>") << "nothing survives the run";
}

// Items are laid out as the application has always stored them, so that a start of this
// build finds those of earlier ones and the other way round: one item, replaced in place.
TEST(SecretService, AnItemKeepsTheLayoutEarlierBuildsStoredAndIsReplacedInPlace)
{
    TempHome home;
    PrivateSessionBus bus(home.path(), true);
    ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();
    Keyring keyring(bus);

    EXPECT_EQ(probe(bus, {"set", "general.agentAPIKey", "sk-1"}), "available=1 persisted=1");
    // Same key, other value: the count of one below shows that the item was replaced. The Chinese
    // and Cyrillic letters check that text outside Latin-1 survives the way there and back.
    EXPECT_EQ(probe(bus, {"set", "general.agentAPIKey", "sk-新 ключ"}), "available=1 persisted=1");
    const QList<QDBusObjectPath> items = keyring.items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(keyring.itemProperty(items.first(), "Label").toString(), "lab.morvu.qivletconfig");
    // The whole map is compared, so an extra attribute fails the test just as a missing or changed
    // one does.
    const auto attributes = qdbus_cast<QMap<QString, QString>>(keyring.itemProperty(items.first(), "Attributes"));
    EXPECT_EQ(attributes, (QMap<QString, QString>{{"server", "lab.morvu.qivletconfig"},
                                                  {"user", "general.agentAPIKey"},
                                                  {"type", "plaintext"},
                                                  {"xdg:schema", "org.qt.keychain"}}));
    EXPECT_EQ(probe(bus, {"get", "general.agentAPIKey"}), "available=1 value=sk-新 ключ");
}

// A keyring the user does not unlock (here nobody can answer its prompt): its items read
// as absent and the store stays with the service; a change cannot be saved.
TEST(SecretService, ALockedKeyringLeftLockedReadsAsEmptyAndTakesNoChange)
{
    TempHome home;
    PrivateSessionBus bus(home.path(), true);
    ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();
    Keyring keyring(bus);
    // Stored while the keyring is still unlocked, so the reads below meet an item that exists but
    // is locked.
    EXPECT_EQ(probe(bus, {"set", "cloud.accessToken", "tok-1"}), "available=1 persisted=1");
    // Has to hold before going on, since with an open keyring the probe calls below would simply
    // succeed.
    ASSERT_TRUE(keyring.lock());

    EXPECT_EQ(probe(bus, {"get", "cloud.accessToken"}), "available=1 <none>");
    // A read from the locked keyring still reports the service as available; only a failed change,
    // here and in the removal below, turns that to 0.
    EXPECT_EQ(probe(bus, {"set", "cloud.accessToken", "tok-2"}), "available=0 persisted=0");
    EXPECT_EQ(probe(bus, {"remove", "cloud.accessToken"}), "available=0 persisted=0") << "the item is still there";
    // The item list can be read even while locked. One item means that the failed set added none
    // and the failed removal took none away.
    EXPECT_EQ(keyring.items().size(), 1);
}
