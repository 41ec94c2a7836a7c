/*
 * Turns a stored file problem into the title and body of a notice. The words that depend on which
 * file it is are chosen first, then the problem's kind picks the sentence they go into, so a new
 * kind needs one case and a new file needs its own set of words.
 */
#include "app/StoredFileNotice.h"

#include <QDir>

namespace {

// A path under the home as the user knows it: "~/…".
QString shown(const QString& path)
{
    const QString home = QDir::homePath();
    // The slash is part of the test, so with the home /home/ann the path /home/annex/a stays
    // whole, while /home/ann/a becomes ~/a: mid() cuts the home but keeps its slash.
    return path.startsWith(home + QLatin1Char('/')) ? QStringLiteral("~") + path.mid(home.size()) : path;
}

}  // namespace

StoredFileNotice StoredFileNotice::of(const StoredFileProblem& problem)
{
    // Whatever is not the settings file gets the voice record's words.
    const bool settings = problem.file == StoredFileProblem::File::settings;
    const QString name = settings ? QStringLiteral("设置文件") : QStringLiteral("语音输入记录文件");
    const QString fresh = settings ? QStringLiteral("默认设置") : QStringLiteral("空的词典和历史");
    const QString reset = settings ? QStringLiteral("设置已恢复为默认") : QStringLiteral("语音输入记录暂为空");
    const QString notKept = QStringLiteral("修复之前，更改不会被保存。");
    switch (problem.kind) {
    case StoredFileProblem::Kind::movedAside:
        return {reset, name + QStringLiteral("已损坏，已另存为 ") + shown(problem.keptAt) + QStringLiteral(" 并使用") + fresh
                           + QStringLiteral("。")};
    case StoredFileProblem::Kind::keptUntilNextSave:
        return {reset, name + QStringLiteral(" ") + shown(problem.path) + QStringLiteral(" 已损坏，现使用") + fresh
                           + QStringLiteral("；下次更改时，它会先被另存为同一文件夹中的 .damaged 副本，不会丢失。")};
    case StoredFileProblem::Kind::cannotRead:
        return {name + QStringLiteral("无法读取"), QStringLiteral("无法读取") + name + QStringLiteral(" ") + shown(problem.path)
                                                      + QStringLiteral("（") + problem.reason + QStringLiteral("），现使用")
                                                      + fresh + QStringLiteral("。") + notKept};
    // Here keptAt names an entry inside the same file, not a path as for movedAside, so it is not
    // passed through shown().
    case StoredFileProblem::Kind::valueSetAside:
        return {QStringLiteral("有一项设置无法读取"), name + QStringLiteral(" ") + shown(problem.path) + QStringLiteral(" 中的 ")
                                                   + problem.value + QStringLiteral(" 无法读取（") + problem.reason
                                                   + QStringLiteral("），已另存为同一文件中的 ") + problem.keptAt
                                                   + QStringLiteral("，不会丢失；现使用默认值。")};
    case StoredFileProblem::Kind::cannotWrite:
        return {name + QStringLiteral("无法保存"), QStringLiteral("无法写入") + name + QStringLiteral(" ") + shown(problem.path)
                                                      + QStringLiteral("（") + problem.reason + QStringLiteral("）。") + notKept};
    }
    // Reached only by a kind without a case above; title and body are then empty.
    return {};
}
