#include "agentmanager/CodexCliPathRepair.h"
#include "foundation/FakeProcessRunner.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A home with the Codex application's command (an executable file) and an empty
// search path, so the repair has something to link.
struct Repair {
    TempHome home;
    FakeProcessRunner runner;
    QString builtIn = home.file("Codex.app/codex");
    QString link = home.file(".local/bin/codex");

    Repair()
    {
        home.write("Codex.app/codex", "#!/bin/sh\n");
        QFile::setPermissions(builtIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString run(const std::optional<QString>& searchPath = QString())
    {
        return CodexCliPathRepair({&runner, builtIn, searchPath, {}}).repairCodexCliPathIfNeeded();
    }
    QString target() const { return QFileInfo(link).symLinkTarget(); }
    QString linked() const
    {
        return "已检测到 Codex App 自带 CLI，并修复终端命令：\n" + link + " → " + builtIn
               + "\n\n已将 `~/.local/bin` 加入 ~/.zshrc（若原文件存在，已备份为 ~/.zshrc.qivlet.bak）。";
    }
};

}  // namespace

TEST(CodexCliPathRepair, AWorkingCodexMeansNothingToDo)
{
    Repair r;
    r.home.write("bin/codex", "");
    QFile::setPermissions(r.home.file("bin/codex"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(CodexCliPathRepair::executablePathOnPath("codex", r.home.file("nowhere") + "::" + r.home.file("bin")),
              r.home.file("bin/codex"));
    EXPECT_EQ(r.run(r.home.file("bin")), "");
    EXPECT_TRUE(r.runner.commandLines().isEmpty());

    // Found by the login shell only.
    r.runner.setResult("/bin/zsh", FakeProcessRunner::success("welcome\n" + r.home.file("bin/codex").toUtf8() + "\n"));
    EXPECT_EQ(r.run(), "");
    EXPECT_EQ(r.runner.commandLines(), QStringList{"/bin/zsh -lc command -v codex"});
    EXPECT_FALSE(QFileInfo(r.link).isSymLink());
    EXPECT_FALSE(r.home.exists(".zshrc"));

    // A path the login shell names but that does not run counts for nothing.
    r.runner.setResult("/bin/zsh", FakeProcessRunner::success(r.home.file("gone/codex").toUtf8()));
    EXPECT_EQ(r.run(), r.linked());
}

TEST(CodexCliPathRepair, WithoutTheApplicationNothingChanges)
{
    Repair r;
    QFile::remove(r.builtIn);
    EXPECT_EQ(r.run(), "未在 PATH 中找到 `codex` 命令。Hook 配置已安装；若需在终端使用 Codex，请先安装 Codex CLI，并确认 `codex` 在 PATH 中。");
    EXPECT_FALSE(r.home.exists(".local"));
    EXPECT_FALSE(r.home.exists(".zshrc"));
}

// The link and the start-up file: the user's lines stay, the path line is added once,
// the file is backed up first.
TEST(CodexCliPathRepair, LinksTheCommandAndPutsItsFolderOnPath)
{
    const std::pair<std::optional<QByteArray>, QByteArray> cases[] = {
        {std::nullopt, "export PATH=\"$HOME/.local/bin:$PATH\"\n"},
        {"", "export PATH=\"$HOME/.local/bin:$PATH\"\n"},
        {"\n\nalias ll='ls -l'", "\n\nalias ll='ls -l'\nexport PATH=\"$HOME/.local/bin:$PATH\"\n"},
        {"setopt autocd\n\n", "setopt autocd\n\nexport PATH=\"$HOME/.local/bin:$PATH\"\n"},
    };
    for (const auto& [zshrc, after] : cases) {
        Repair r;
        if (zshrc)
            r.home.write(".zshrc", *zshrc);
        EXPECT_EQ(r.run(), r.linked());
        EXPECT_EQ(r.target(), r.builtIn);
        EXPECT_EQ(r.home.read(".zshrc"), after);
        EXPECT_EQ(r.home.exists(".zshrc.qivlet.bak"), zshrc.has_value());
        if (zshrc) {
            EXPECT_EQ(r.home.read(".zshrc.qivlet.bak"), *zshrc);
        }

        // Once the folder is on PATH the start-up file is left alone.
        QFile::remove(r.home.file(".zshrc.qivlet.bak"));
        EXPECT_EQ(r.run(), "已检测到 Codex App 自带 CLI，并创建终端命令：\n" + r.link + " → " + r.builtIn);
        EXPECT_EQ(r.home.read(".zshrc"), after);
        EXPECT_FALSE(r.home.exists(".zshrc.qivlet.bak"));
    }
}

// Only a link of its own or a dangling one is replaced; anything else at the place
// is the user's.
TEST(CodexCliPathRepair, NeverReplacesAFileOfTheUser)
{
    {
        Repair r;
        QDir().mkpath(r.home.file(".local/bin"));
        ASSERT_EQ(::symlink("/nowhere/codex", QFile::encodeName(r.link).constData()), 0);
        EXPECT_EQ(r.run(), r.linked());
        EXPECT_EQ(r.target(), r.builtIn);
    }
    for (const bool asLink : {false, true}) {
        Repair r;
        r.home.write("mine/codex", "#!/bin/sh\necho mine\n");
        if (asLink) {
            QDir().mkpath(r.home.file(".local/bin"));
            ASSERT_EQ(::symlink(QFile::encodeName(r.home.file("mine/codex")).constData(), QFile::encodeName(r.link).constData()), 0);
        } else {
            r.home.write(".local/bin/codex", "#!/bin/sh\necho mine\n");
        }
        EXPECT_EQ(r.run(), "检测到终端中 `codex` 不可用，但 " + r.link
                               + " 已存在且不是 Qivlet 创建的链接，未改动。Hook 配置已安装；若需在终端使用 Codex，请把它所在的目录加入 PATH。");
        EXPECT_EQ(QFileInfo(r.link).isSymLink(), asLink);
        EXPECT_EQ(r.home.read(".local/bin/codex"), "#!/bin/sh\necho mine\n");
        EXPECT_FALSE(r.home.exists(".zshrc"));
    }
}

TEST(CodexCliPathRepair, AStartUpFileItCannotReadStays)
{
    Repair r;
    r.home.write(".zshrc", "PS1='\xff'\n");
    EXPECT_TRUE(r.run().startsWith("已创建 " + r.link + "，但无法更新 ~/.zshrc："));
    EXPECT_EQ(r.home.read(".zshrc"), "PS1='\xff'\n");
    EXPECT_FALSE(r.home.exists(".zshrc.qivlet.bak"));

    // Blocked folder: the link cannot be made, and the start-up file is not touched.
    Repair blocked;
    blocked.home.write(".local", "a file where the folder should be");
    EXPECT_TRUE(blocked.run().startsWith("检测到终端中 `codex` 不可用，但无法创建 " + blocked.link + "："));
    EXPECT_FALSE(blocked.home.exists(".zshrc"));
}
