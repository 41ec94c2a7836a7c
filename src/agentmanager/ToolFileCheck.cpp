/*
 * Turns what stops a TOML or JSON file from being read into one sentence for the user, or an empty
 * string when there is nothing to object to. Each path-based check loads the file and sorts the
 * outcome by status; a missing file counts as no problem. The TOML check by path hands the bytes
 * it read to the overload that takes bytes, so a caller that already holds the text gets the same
 * answer without a second read. Each sentence closes with the text of unchanged(), so a caller
 * that shows one must not have written to the file.
 */
#include "agentmanager/ToolFileCheck.h"

#include "agentmanager/ToolTextFile.h"
#include "base/TomlTextBounds.h"
#include "base/TomlTextCheck.h"
#include "foundation/JsonObjectFile.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace ToolFileCheck {

namespace {

QString unchanged() { return QStringLiteral("为免工具读不了自己的配置，文件未作任何改动；请修正后再试。"); }

// The switch has no default label, so a compiler that warns about unhandled enum values can point
// at a fault that has no words yet. A value outside the enum falls through to the empty string.
QString faultText(TomlTextCheck::Fault fault)
{
    using Fault = TomlTextCheck::Fault;
    switch (fault) {
    case Fault::unclosedString: return QStringLiteral("字符串没有闭合");
    case Fault::badEscape: return QStringLiteral("字符串里有无效的转义");
    case Fault::controlCharacter: return QStringLiteral("字符串里有控制字符");
    case Fault::controlCharacterInComment: return QStringLiteral("注释里有控制字符");
    case Fault::strayCharacter: return QStringLiteral("有不允许出现的字符");
    case Fault::bareCarriageReturn: return QStringLiteral("有单独的回车符（CR）");
    case Fault::badKey: return QStringLiteral("键名无效");
    case Fault::missingEquals: return QStringLiteral("键名后缺少「=」");
    case Fault::badValue: return QStringLiteral("值无效");
    case Fault::badDateTime: return QStringLiteral("日期或时间无效");
    case Fault::trailingText: return QStringLiteral("值或表头后面还有多余的内容");
    case Fault::badHeader: return QStringLiteral("表头没有正确闭合");
    case Fault::unclosedArray: return QStringLiteral("数组没有闭合");
    case Fault::unclosedInlineTable: return QStringLiteral("内联表没有闭合");
    case Fault::tableDefinedTwice: return QStringLiteral("同一个表被定义了两次");
    case Fault::keyDefinedTwice: return QStringLiteral("同一个键被定义了两次");
    case Fault::notUtf8: return QStringLiteral("不是 UTF-8 文本");
    // The limit in the sentence comes from the constant in TomlTextBounds, so the text follows
    // when that constant changes.
    case Fault::tooDeep:
        return QStringLiteral("嵌套太深（表头、键与数组、内联表合计超过 %1 层）").arg(TomlTextBounds::kMaxDepth);
    case Fault::tooLong: return QStringLiteral("行太多（超过 %1 行，或深层的表下行数过多）").arg(TomlTextBounds::kMaxLines);
    }
    return {};
}

QString atLine(const QString& path, int line, const QString& why, const QString& format)
{
    return path + QStringLiteral(" 第 %1 行").arg(line) + QStringLiteral("：") + why + QStringLiteral("，不是有效的 ")
           + format + QStringLiteral("。") + unchanged();
}

// A text that may well be valid, but past what can be read safely.
QString pastBounds(const QString& path, int line, const QString& why)
{
    return path + QStringLiteral(" 第 %1 行").arg(line) + QStringLiteral("：") + why
           + QStringLiteral("，本程序不读这样的文件。") + unchanged();
}

QString unreadable(const QString& path, const QString& error)
{
    return QStringLiteral("无法读取 ") + path + QStringLiteral("（") + error + QStringLiteral("）。") + unchanged();
}

int lineAt(const QByteArray& bytes, qsizetype offset)
{
    return static_cast<int>(bytes.left(offset).count('\n')) + 1;
}

}  // namespace

QString tomlProblem(const QString& path, const QByteArray& bytes)
{
    const std::optional<TomlTextCheck::Problem> problem = TomlTextCheck::firstProblem(bytes.toStdString());
    if (!problem)
        return {};
    // An excess fault gets the same fault text but another ending, because a text over a limit
    // must not be called invalid TOML.
    if (TomlTextBounds::isExcess(problem->fault))
        return pastBounds(path, problem->line, faultText(problem->fault));
    return atLine(path, problem->line, faultText(problem->fault), QStringLiteral("TOML"));
}

QString tomlProblem(const QString& path)
{
    const ToolTextFile::Read current = ToolTextFile::read(path);
    if (current.status == ToolTextFile::Read::Status::Missing)
        return {};
    if (current.status == ToolTextFile::Read::Status::Unreadable)
        return unreadable(path, current.error);
    return tomlProblem(path, current.bytes);
}

QString jsonProblem(const QString& path)
{
    const JsonObjectFile::Contents contents = JsonObjectFile::load(path);
    switch (contents.status) {
    case JsonObjectFile::Status::Loaded:
    case JsonObjectFile::Status::Missing: return {};
    case JsonObjectFile::Status::Unreadable: return unreadable(path, contents.error);
    case JsonObjectFile::Status::NotObject:
        return path + QStringLiteral(" 的最外层不是一个 JSON 对象。") + unchanged();
    // The one status that needs a position leaves the switch; the others have returned by now.
    case JsonObjectFile::Status::NotJson: break;
    }
    // The loaded bytes are parsed again for the error's offset and reason, and the resulting
    // document is dropped.
    QJsonParseError error{};
    QJsonDocument::fromJson(contents.bytes, &error);
    const bool empty = contents.bytes.trimmed().isEmpty();
    return atLine(path, empty ? 1 : lineAt(contents.bytes, error.offset),
                  empty ? QStringLiteral("文件是空的") : error.errorString(), QStringLiteral("JSON"));
}

}  // namespace ToolFileCheck
