#include "PrivateSessionBus.h"

#include "support/BuiltProgram.h"
#include "support/TempHome.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString probe(const PrivateSessionBus& bus, const QStringList& arguments)
{
    const BuiltProgram::Run run = BuiltProgram::run(QStringLiteral("qivlet-secret-probe"), arguments, {},
                                                    bus.environment(), std::chrono::seconds(30));
    if (!run.finished || run.exitCode != 0)
        return QStringLiteral("failed (%1): %2").arg(run.exitCode).arg(QString::fromUtf8(run.standardError));
    return QString::fromUtf8(run.standardOutput).trimmed();
}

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

}  // namespace

TEST(SecretService, AnItemWrittenIsPreloadedByTheNextStoreAndCanBeRemoved)
{
    TempHome home;
    PrivateSessionBus bus(home.path(), true);
    ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();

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
    EXPECT_TRUE(QFile::exists(home.file(".config/lab.morvu/lab.morvu.qivletconfig.json"))) << "the login was stored";
    EXPECT_EQ(filesHolding(home.path(), "tok-7c21"), QStringList());
    EXPECT_EQ(filesHolding(home.path(), "probe-password"), QStringList());
    EXPECT_EQ(probe(bus, {"get", "cloud.accessToken"}), "available=0 <none>") << "nothing survives the run";
}
