/*
 * Checks the login item that puts a desktop entry in the autostart folder, each time inside a
 * temporary home. Registering writes the whole entry, unregistering removes the file, and the
 * status follows from what the entry says, so some tests write entries by hand and only ask for
 * the status. Registering and unregistering return an empty optional on success; a failed
 * registration returns the error text.
 */
#include "foundation/Paths.h"
#include "platform/XdgAutostartLoginItem.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Status = LoginItemService::Status;

const char* const kEntry = ".config/autostart/lab.morvu.qivletconfig.desktop";

// The whole file as registering must write it, compared byte for byte; `exec` goes in already
// quoted and escaped.
QByteArray entryWith(const QByteArray& exec)
{
    return "[Desktop Entry]\nType=Application\nName=Qivlet Studio\nExec=" + exec
           + "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
}

// Follows links, and gives 0 when stat fails. The mask drops the file type and keeps the
// permission bits, so a regular file's 0100644 becomes 0644.
unsigned modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

}  // namespace

TEST(XdgAutostartLoginItem, EntryStartsTheProgramByItsQuotedAndEscapedPath)
{
    struct Case {
        QString program;
        QByteArray exec;
    };
    // One backslash in the path becomes two by the quoting rule and four by the string rule; a
    // dollar sign gets one backslash, which is then doubled to two.
    const Case cases[] = {
        {"/opt/qivlet/QivletConfig", R"("/opt/qivlet/QivletConfig")"},
        {"/opt/Qivlet Apps/QivletConfig", R"("/opt/Qivlet Apps/QivletConfig")"},
        // The quoting rule escapes " ` $ and \ with a backslash, and the string rule
        // doubles every backslash again; % is no field code.
        {R"(/opt/a"b/$HOME/100%/x)", R"("/opt/a\\"b/\\$HOME/100%%/x")"},
        {R"(/opt/back\slash/`tick`)", R"("/opt/back\\\\slash/\\`tick\\`")"},
        {"/opt/名字/QivletConfig", "\"/opt/名字/QivletConfig\""},
    };
    for (const Case& c : cases) {
        TempHome home;
        // The path is asked for once TempHome is set up and must lie inside it. If it does not,
        // the assertion ends the test before an entry is written elsewhere.
        ASSERT_EQ(Paths::autostartEntry(), home.file(kEntry));
        XdgAutostartLoginItem item(Paths::autostartEntry(), c.program);
        EXPECT_EQ(item.status(), Status::notRegistered) << qPrintable(c.program);
        EXPECT_EQ(item.registerItem(), std::nullopt) << qPrintable(c.program);
        EXPECT_EQ(home.read(kEntry), entryWith(c.exec)) << qPrintable(c.program);
        EXPECT_EQ(modeOf(home.file(kEntry)), 0644u) << qPrintable(c.program);
        EXPECT_EQ(item.status(), Status::enabled) << qPrintable(c.program);
    }
}

TEST(XdgAutostartLoginItem, PathsThatCannotStandInAnEntryAreRefused)
{
    TempHome home;
    // A line break would end the Exec value, and the rest would be read as a key of its own, here
    // a second Exec. Relative and empty paths are refused as well.
    for (const QString& program : {QStringLiteral("/opt/evil\nExec=/bin/sh"), QStringLiteral("/opt/carriage\rreturn"),
                                   QStringLiteral("relative/QivletConfig"), QString()}) {
        XdgAutostartLoginItem item(Paths::autostartEntry(), program);
        const std::optional<QString> error = item.registerItem();
        ASSERT_TRUE(error.has_value()) << qPrintable(program);
        EXPECT_TRUE(error->contains(QStringLiteral("cannot stand in a desktop entry")));
        // A refusal must leave no file behind.
        EXPECT_FALSE(home.exists(kEntry)) << qPrintable(program);
    }
}

TEST(XdgAutostartLoginItem, EnabledWhileTheEntryNeitherHidesNorSwitchesItselfOff)
{
    struct Case {
        const char* text;
        Status status;
    };
    // Spaces around the equals sign make no difference. A commented-out key does not count, nor
    // does a Hidden key in a group other than [Desktop Entry].
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=/opt/q\n", Status::enabled},
        {"[Desktop Entry]\nExec=/opt/q\nHidden=true\n", Status::notRegistered},
        {"[Desktop Entry]\nExec=/opt/q\nHidden = true\n", Status::notRegistered},
        {"[Desktop Entry]\nExec=/opt/q\nHidden=false\n", Status::enabled},
        {"[Desktop Entry]\nExec=/opt/q\nX-GNOME-Autostart-enabled=false\n", Status::notRegistered},
        {"[Desktop Entry]\nExec=/opt/q\n# Hidden=true\n[Desktop Action x]\nHidden=true\n", Status::enabled},
    };
    for (const Case& c : cases) {
        TempHome home;
        home.write(kEntry, c.text);
        EXPECT_EQ(XdgAutostartLoginItem(home.file(kEntry), "/opt/q").status(), c.status) << c.text;
    }
}

TEST(XdgAutostartLoginItem, RegisterRewritesWhatIsThereAndUnregisterRemovesIt)
{
    TempHome home;
    XdgAutostartLoginItem item(home.file(kEntry), "/opt/qivlet/QivletConfig");
    EXPECT_EQ(item.unregisterItem(), std::nullopt) << "nothing there is success";

    // A hidden entry of another mode becomes ours, 0644.
    home.write(kEntry, "[Desktop Entry]\nExec=/usr/bin/other\nHidden=true\n");
    // Starting from mode 0600 shows that registering sets 0644 and does not keep the mode it
    // finds.
    QFile::setPermissions(home.file(kEntry), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(home.read(kEntry), entryWith(R"("/opt/qivlet/QivletConfig")"));
    EXPECT_EQ(modeOf(home.file(kEntry)), 0644u);

    // A link there is replaced; what it points at stays as it was.
    ASSERT_TRUE(QFile::remove(home.file(kEntry)));
    home.write("elsewhere.desktop", "mine\n");
    ASSERT_TRUE(QFile::link(home.file("elsewhere.desktop"), home.file(kEntry)));
    EXPECT_EQ(item.registerItem(), std::nullopt);
    // Reading the entry would follow a link and look the same, so the link itself has to be
    // checked for.
    EXPECT_FALSE(QFileInfo(home.file(kEntry)).isSymLink());
    EXPECT_EQ(home.read("elsewhere.desktop"), "mine\n");

    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_FALSE(home.exists(kEntry));
    EXPECT_EQ(item.status(), Status::notRegistered);
}

TEST(XdgAutostartLoginItem, AFolderThatCannotBeWrittenGivesTheError)
{
    TempHome home;
    // A file where the folder should be stops everyone, the superuser too.
    home.write(".config/autostart", "not a folder");
    XdgAutostartLoginItem item(home.file(kEntry), "/opt/qivlet/QivletConfig");
    const std::optional<QString> error = item.registerItem();
    // Ends the test when there is no error, since the next line dereferences the optional.
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    EXPECT_EQ(item.status(), Status::notRegistered);
}
