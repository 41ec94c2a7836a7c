/*
 * Lets tests put bytes into the store's file, open a store on it and read back what it wrote, with
 * times and ids known in advance.
 */
#pragma once

#include "foundation/ManualScheduler.h"
#include "foundation/Paths.h"
#include "support/TempHome.h"
#include "voice/VoiceInputStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include <memory>

// A store over a temporary home, with a manual clock and numbered ids
// ("A0000000-0000-4000-8000-00000000000N").
class VoiceStoreFixture : public ::testing::Test {
protected:
    static QUuid numberedId(int n)
    {
        // Pads to twelve decimal digits, so 10 ends in 000000000010.
        return QUuid::fromString(QStringLiteral("a0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
    }

    std::unique_ptr<VoiceInputStore> open()
    {
        VoiceInputStore::Options options;
        // The options point to the fixture's clock and capture the fixture, so a store must not
        // outlive it.
        options.clock = &clock.clock();
        // The counter runs on across calls to open(), so a reopened store gets new ids. The first
        // is 1, which entryAt(1) would duplicate.
        options.makeId = [this] { return numberedId(++lastId); };
        return std::make_unique<VoiceInputStore>(options);
    }

    QString path() const { return Paths::voiceInputStoreFile(); }
    // Must name the same file as path(), because reading and writing go through home but
    // fileExists() does not.
    QString relativePath() const { return QStringLiteral(".local/share/QivletStudio/voice-input-store.json"); }
    void writeFile(const QByteArray& bytes) const { home.write(relativePath(), bytes); }
    QByteArray fileBytes() const { return home.read(relativePath()); }
    bool fileExists() const { return QFile::exists(path()); }

    VoiceHistoryEntry entryAt(int id, const QDateTime& at, const QString& text = QStringLiteral("t")) const
    {
        return {numberedId(id), at, text, VoiceHistoryKind::dictation, VoiceHistoryStatus::ok};
    }

    TempHome home;
    ManualScheduler clock{QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30, 700), Qt::UTC)};
    int lastId = 0;
};
