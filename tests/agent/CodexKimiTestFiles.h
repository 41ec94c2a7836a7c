#pragma once

#include "support/SourceTree.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>

// Files of the Codex and Kimi tests: fixtures, JSON-line logs and file modes.
namespace CodexKimiTestFiles {

inline QByteArray fixture(const char* name)
{
    QFile file(SourceTree::path(QStringLiteral("tests/agent/fixtures/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

inline QList<QJsonObject> jsonLines(const QByteArray& bytes)
{
    QList<QJsonObject> out;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty())
            out << QJsonDocument::fromJson(line).object();
    }
    return out;
}

inline unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The test process works in `folder` for the object's lifetime (the hooks it
// starts inherit it).
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const QString& folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~ScopedWorkingFolder() { QDir::setCurrent(m_previous); }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    QString m_previous;
};

}  // namespace CodexKimiTestFiles
