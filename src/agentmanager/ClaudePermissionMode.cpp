/*
 * Turns the default permission mode in Claude Code's settings and the version of its command into
 * one sentence of advice. configured() and release() read the disk and answer an empty string when
 * they find nothing; sentence() opens no file and works on those two strings alone. The mode picks
 * the wording, and the version number is weighed only when no mode is set.
 */
#include "agentmanager/ClaudePermissionMode.h"

#include "foundation/JsonObjectFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVersionNumber>

namespace ClaudePermissionMode {

namespace {

const QString kSetDefault = QStringLiteral("要让拨杆接管，把 ~/.claude/settings.json 的 permissions.defaultMode 设为 \"default\"，"
                                           "或用 claude --permission-mode default 启动。");

// Compares number by number, as text would not: 2.1.99 is below 2.1.358, though it sorts after it
// as a string. An empty release parses to a null version and answers false.
bool decidesByItself(const QString& release)
{
    const QVersionNumber found = QVersionNumber::fromString(release);
    return !found.isNull() && found >= QVersionNumber::fromString(QString::fromLatin1(kAutoByDefaultRelease));
}

}  // namespace

QString configured(const QString& settingsPath)
{
    const JsonObjectFile::Contents contents = JsonObjectFile::load(settingsPath);
    // A missing key, or a value of another type, turns into an empty object or string on the way,
    // so no step needs a check of its own.
    return contents.object.value(QStringLiteral("permissions")).toObject().value(QStringLiteral("defaultMode")).toString();
}

QString release(const QString& claudeCommand)
{
    if (claudeCommand.isEmpty())
        return {};
    static const QRegularExpression version(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
    // Links are resolved first: the version is in the name or the folders of the real program, not
    // of a link to it.
    const QFileInfo program(QFileInfo(claudeCommand).canonicalFilePath());
    if (version.match(program.fileName()).hasMatch())
        return program.fileName();  // the native installer's versions/<release>
    QDir folder = program.dir();
    // Looks in the program's own folder and at most three above it. The name check keeps the
    // version of another package that encloses the program from being taken.
    for (int up = 0; up < 4; ++up) {
        const JsonObjectFile::Contents package = JsonObjectFile::load(folder.filePath(QStringLiteral("package.json")));
        if (package.object.value(QStringLiteral("name")).toString() == QLatin1String("@anthropic-ai/claude-code"))
            return package.object.value(QStringLiteral("version")).toString();
        if (!folder.cdUp())
            break;
    }
    return {};
}

QString sentence(const QString& configured, const QString& release)
{
    const QString claude = release.isEmpty() ? QStringLiteral("Claude Code") : QStringLiteral("Claude Code ") + release;
    if (configured.isEmpty()) {
        // An unknown release answers false here and gets the conditional wording below.
        if (decidesByItself(release))
            return claude + QStringLiteral(" 默认 auto 模式：不弹权限框，键盘的批准/拒绝键和拨杆都不会被用到。") + kSetDefault;
        return claude + QStringLiteral(" 没有设默认权限模式；若它以 auto 模式运行（") + QString::fromLatin1(kAutoByDefaultRelease)
               + QStringLiteral(" 的默认），就不弹权限框，拨杆不起作用。") + kSetDefault;
    }
    if (configured == QLatin1String("default"))
        return QStringLiteral("Claude Code 设为 default 模式：需要权限时弹框，拨杆在自动档直接批准，手动档由你用键盘批准或拒绝。");
    if (configured == QLatin1String("acceptEdits"))
        return QStringLiteral("Claude Code 设为 acceptEdits 模式：改文件直接接受，只有命令等才弹权限框，拨杆只管这些。");
    if (configured == QLatin1String("plan"))
        return QStringLiteral("Claude Code 设为 plan 模式：只规划不动手，不弹权限框，拨杆不起作用。");
    if (configured == QLatin1String("auto"))
        return QStringLiteral("Claude Code 设为 auto 模式：不弹权限框，键盘的批准/拒绝键和拨杆都不会被用到。") + kSetDefault;
    if (configured == QLatin1String("bypassPermissions"))
        return QStringLiteral("Claude Code 设为跳过所有权限确认（bypassPermissions）：什么都不问，拨杆不起作用。") + kSetDefault;
    if (configured == QLatin1String("dontAsk"))
        return QStringLiteral("Claude Code 设为 dontAsk 模式：不弹权限框，没有预先允许的操作直接拒绝，拨杆不起作用。") + kSetDefault;
    return QStringLiteral("Claude Code 的默认权限模式是「") + configured + QStringLiteral("」：只有它弹权限框时，拨杆才起作用。");
}

}  // namespace ClaudePermissionMode
