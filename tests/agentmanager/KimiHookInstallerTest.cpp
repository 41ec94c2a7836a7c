/*
 * Checks how the Kimi hook installer writes its marked block into .kimi/config.toml and takes it
 * out again without changing the user's own text. Most tests build a KimiInstalled, write a
 * starting file, call install or remove, and compare the whole file with the expected bytes. The
 * installer keeps its knowledge in the file itself, so a second install or a reading has to
 * recognise what the first one wrote. Blocks, older bare entries, line endings and files it must
 * refuse are covered in turn.
 */
#include "agentmanager/KimiHookInstaller.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

const QString kKimiAgent = QStringLiteral("/Applications/Example.app/Contents/MacOS/qivletconfig-agent");

// The built block has no newline at its end, so the callers add one where the file should have it.
// The default ending leaves the text as it is.
QByteArray kimiBlock(const QByteArray& ending = "\n")
{
    return KimiHookInstaller(kKimiAgent, {}).buildBlock().toUtf8().replace("\n", ending);
}

// The order of the members matters: path is made from home, and installer from path.
struct KimiInstalled {
    TempHome home;
    QString path = home.file(".kimi/config.toml");
    KimiHookInstaller installer{kKimiAgent, path};
};

// The first entry has no markers and is known by its agent command. The second is the user's, and
// only resembles ours through the words "hook Kimi" in a shell comment, so it must survive.
const QByteArray kLegacy = "[[hooks]]\nevent = \"Stop\"\ncommand = \"qivletconfig-agent hook KimiStop\"\n";
const QByteArray kOwnHook = "[[hooks]]\nevent = \"Stop\"\ncommand = \"notify-send done # hook Kimi\"\n";

}  // namespace

TEST(KimiHookInstaller, BlockHoldsOneEntryPerEvent)
{
    const QStringList lines = KimiHookInstaller(kKimiAgent, {}).blockLines();
    // Three lines of heading, seven entries of six lines and two closing lines make 47. Entry n,
    // counted from 0, starts at 3 + 6n, so the fourth starts at 21, with its event at 23 and its
    // timeout at 26.
    ASSERT_EQ(lines.size(), 47);
    // The quoting has three layers. The C++ literal gives two backslashes in the file, TOML reads
    // them as one, and the shell then sees '\'' , which ends the quoted text, adds a quote and
    // opens it again. The agent path thus stays quoted for the inner shell.
    EXPECT_EQ(lines.mid(3, 6), QStringList({"", "[[hooks]]", "event = \"Notification\"", "matcher = \"\"",
                                            "command = \"/bin/zsh -lc ''\\\\''/Applications/Example.app/Contents/MacOS/"
                                            "qivletconfig-agent'\\\\'' hook KimiNotification'\"",
                                            "timeout = 10"}));
    EXPECT_EQ(lines[23], "event = \"PreToolUse\"");
    EXPECT_EQ(lines[26], "timeout = 20");
    EXPECT_EQ(lines.mid(45), QStringList({"", "# END Qivlet Kimi Hooks"}));
}

// The kimiBlock goes last after one blank line, in the file's own endings; earlier bare
// entries go, the user's own hooks and settings keep their bytes; removal gives the
// user's text back.
TEST(KimiHookInstaller, InstallKeepsTheUsersTextAndRemovalGivesItBack)
{
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray user;  // what remains of it once the system's lines are gone
    };
    const QByteArray old = "# BEGIN Qivlet Kimi Hooks\n[[hooks]]\ncommand = \"old qivletconfig-agent\"\n# END Qivlet Kimi Hooks\n";
    // A removed entry takes one neighbouring blank line with it: in the table case, "a = 1", a
    // blank line and the entry become "a = 1" directly followed by [models].
    const Case cases[] = {
        {"empty", "", ""},
        {"settings", "default_model = \"k2\"\n\n\n\n[models.k2]\nx = 1", "default_model = \"k2\"\n\n\n\n[models.k2]\nx = 1"},
        {"crlf", "default_yolo = false\r\n", "default_yolo = false\r\n"},
        {"legacy entry between own hooks", kOwnHook + "\n" + kLegacy + "\n# next\n" + kOwnHook, kOwnHook + "\n# next\n" + kOwnHook},
        {"legacy entry before a table", "a = 1\n\n" + kLegacy + "[models]\nx = 1\n", "a = 1\n[models]\nx = 1\n"},
        {"old block and legacy entry", "a = 1\n\n" + old + "\n" + kLegacy, "a = 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KimiInstalled f;
        f.home.write(".kimi/config.toml", c.before);
        ASSERT_EQ(f.installer.install(), "");
        const QByteArray ending = c.before.contains("\r\n") ? "\r\n" : "\n";
        // Three shapes: an empty file gets the block alone, with a final newline. Text that ends
        // in a newline needs one more for the blank line. Text without one needs two, and the
        // block then ends without a newline, which keeps the file's own ending so that removal can
        // restore it.
        QByteArray expected = c.user.isEmpty() ? kimiBlock(ending) + ending
                              : c.user.endsWith('\n') ? c.user + ending + kimiBlock(ending) + ending
                                                      : c.user + ending + ending + kimiBlock(ending);
        EXPECT_EQ(f.home.read(".kimi/config.toml"), expected);
        EXPECT_TRUE(f.installer.reading().hooked());
        // Installing again must give the same bytes, with no second block and no growing run of
        // blank lines.
        ASSERT_EQ(f.installer.install(), "");
        EXPECT_EQ(f.home.read(".kimi/config.toml"), expected);

        EXPECT_EQ(f.installer.remove(), "已从 " + f.path + " 移除 Qivlet Kimi Hooks。");
        EXPECT_EQ(f.home.read(".kimi/config.toml"), c.user);
        EXPECT_FALSE(f.installer.reading().hooked());
        EXPECT_EQ(f.installer.remove(), "在 " + f.path + " 中未发现 Qivlet Kimi hook 标记块或旧版裸 hook。");
    }
}

// An install into no file makes it, and says so in the block; the removal takes
// the file again when nothing else came into it (the lever's manual line is
// Kimi CLI's default), also after a renewal.
TEST(KimiHookInstaller, AFileTheInstallMadeGoesWithTheHooks)
{
    const struct {
        const char* name;
        QByteArray added;  // at the top of the file
        bool stays;
    } cases[] = {
        {"nothing came", "", false},
        {"the lever's manual line", "default_yolo = false  # Qivlet: dial manual; run /reload in Kimi after changing dial\n\n", false},
        {"the lever's automatic line", "default_yolo = true  # Qivlet: dial auto; run /reload in Kimi after changing dial\n\n", true},
        {"a setting of the user's", "default_model = \"k2\"\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KimiInstalled f;
        f.home.write(".kimi/note", "");  // Kimi CLI is there: its folder
        ASSERT_EQ(f.installer.install(), "");
        const QByteArray made = f.home.read(".kimi/config.toml");
        // The argument true asks for the block with the extra note that the install made the file.
        // The renewal below must keep that note, or the removal would leave an empty file behind.
        EXPECT_EQ(made, KimiHookInstaller(kKimiAgent, {}).blockLines(true).join("\n").toUtf8() + "\n");
        EXPECT_EQ(f.installer.reading().state, HookState::current);
        ASSERT_EQ(f.installer.install(), "");
        EXPECT_EQ(f.home.read(".kimi/config.toml"), made);
        f.home.write(".kimi/config.toml", c.added + made);
        EXPECT_EQ(f.installer.remove(), "已从 " + f.path + " 移除 Qivlet Kimi Hooks。");
        EXPECT_EQ(f.home.exists(".kimi/config.toml"), c.stays);
    }
}

// A line of the user's inside the block is theirs, not ours: the hooks still read
// current, and a renewal and the removal keep the line.
TEST(KimiHookInstaller, AUsersLineInsideTheBlockIsKept)
{
    KimiInstalled f;
    f.home.write(".kimi/config.toml", "default_model = \"k2\"\n");
    ASSERT_EQ(f.installer.install(), "");
    // The leading newline is the end of the blank line before the first entry, so the replacement
    // puts the note on a line of its own between that blank line and [[hooks]].
    const QByteArray firstHook = "\n[[hooks]]\nevent = \"Notification\"";
    f.home.write(".kimi/config.toml", f.home.read(".kimi/config.toml").replace(firstHook, "\n# my note" + firstHook));
    EXPECT_EQ(f.installer.reading().state, HookState::current);

    ASSERT_EQ(f.installer.install(), "");
    const QByteArray renewed = f.home.read(".kimi/config.toml");
    EXPECT_TRUE(renewed.contains("\n# my note\n")) << renewed.constData();
    // The file ends with the unbroken block again, so the renewal has moved the note out in front
    // of it.
    EXPECT_TRUE(renewed.endsWith(kimiBlock() + "\n"));
    EXPECT_EQ(f.installer.reading().state, HookState::current);

    EXPECT_EQ(f.installer.remove(), "已从 " + f.path + " 移除 Qivlet Kimi Hooks。");
    EXPECT_EQ(f.home.read(".kimi/config.toml"), "default_model = \"k2\"\n\n# my note\n");
}

// Bare entries of a build before the markers count as older hooks of ours: the
// one-click renews them, the removal takes them.
TEST(KimiHookInstaller, LegacyEntriesReadOlderAndAreRemoved)
{
    KimiInstalled f;
    f.home.write(".kimi/config.toml", "x = 1\n\n" + kLegacy);
    EXPECT_EQ(f.installer.reading().state, HookState::older);
    EXPECT_EQ(f.installer.remove(), "已从 " + f.path + " 移除 Qivlet Kimi Hooks。");
    EXPECT_EQ(f.home.read(".kimi/config.toml"), "x = 1\n");
    EXPECT_EQ(f.installer.reading().state, HookState::none);

    // A marker pair reads as older even with nothing between. A begin marker without its end does
    // not count, nor does marker text inside a string value, since the marker has to be a line of
    // its own.
    const std::pair<QByteArray, HookState> detections[] = {
        {"# BEGIN Qivlet Kimi Hooks\n# END Qivlet Kimi Hooks\ncommand = \"qivlet-state\"\n", HookState::older},
        {"# BEGIN Qivlet Kimi Hooks\ncommand = \"qivletconfig-agent hook KimiStop\"\n", HookState::none},
        {"# BEGIN Qivlet Kimi Hooks\n# END Qivlet Kimi Hooks\n", HookState::older},
        {"x = \"# BEGIN Qivlet Kimi Hooks\"\n", HookState::none},
    };
    for (const auto& [text, state] : detections) {
        f.home.write(".kimi/config.toml", text);
        EXPECT_EQ(int(f.installer.reading().state), int(state)) << text.constData();
    }
}

TEST(KimiHookInstaller, FilesItCannotReadOrExtendStayAsTheyAre)
{
    KimiInstalled f;
    EXPECT_EQ(f.installer.remove(), "未找到 " + f.path + "，无需移除 Kimi Hooks。");
    // The byte 0xff cannot occur in UTF-8. In the second text the ''' string is still open at the
    // end, so an appended block would become part of the string instead of hooks.
    for (const QByteArray& text : {QByteArray("x = \"\xff\"\n"), QByteArray("prompt = '''\nunclosed\n")}) {
        f.home.write(".kimi/config.toml", text);
        EXPECT_TRUE(f.installer.install().startsWith("Kimi Hooks：")) << text.constData();
        EXPECT_EQ(f.home.read(".kimi/config.toml"), text);
    }
    f.home.write(".kimi/config.toml", "x = \"\xff\"\n");
    EXPECT_EQ(f.installer.remove(), "Kimi Hooks：无法读取 " + f.path + "（不是 UTF-8 文本）。为免工具读不了自己的配置，文件未作任何改动；请修正后再试。");
}
