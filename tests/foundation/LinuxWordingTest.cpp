/*
 * Walks the whole wording table once, checking that the enum, the keys and the shown texts agree
 * with each other, then checks two single lookups. A new entry is covered as soon as it is in the
 * table.
 */
#include "foundation/LinuxWording.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

// One entry per text, reachable by its key, and no shown text names a facility
// this system does not have on Linux.
TEST(LinuxWording, EveryEntryIsReachableAndShowsNoMacOSWords)
{
    const QStringList macOnly{QStringLiteral("macOS"), QStringLiteral("苹果"), QStringLiteral("Apple"),
                              QStringLiteral("⌘"),     QStringLiteral("⌥"),    QStringLiteral("⌃"),
                              QStringLiteral("Siri"),  QStringLiteral("听写"), QStringLiteral("Fn/Globe"),
                              QStringLiteral("Cmd"),   QStringLiteral("Option"), QStringLiteral("Command"),
                              QStringLiteral("输入监控"), QStringLiteral("辅助功能"), QStringLiteral("系统设置"),
                              QStringLiteral("隐私与安全性"), QStringLiteral("控制中心"), QStringLiteral("控制台"),
                              QStringLiteral(".app"),  QStringLiteral("Contents/MacOS")};
    QSet<QString> keys;
    int position = 0;
    for (const LinuxWording::Entry& entry : LinuxWording::entries()) {
        const QString key = QString::fromLatin1(entry.key);
        // The enum value has to equal the entry's position, counted from 0, so the third entry
        // must carry value 2. An entry inserted or moved on one side only fails here.
        EXPECT_EQ(int(entry.text), position++) << entry.key;
        EXPECT_FALSE(keys.contains(key)) << entry.key;
        keys.insert(key);
        const QString shown = LinuxWording::text(entry.text);
        EXPECT_FALSE(shown.isEmpty()) << entry.key;
        // Lookup by key can come back empty, so this holds only when the key is found and gives
        // the same text as the enum does.
        EXPECT_EQ(LinuxWording::text(key), shown) << entry.key;
        // The match is a case-sensitive substring: "Options" in a shown text fails because it
        // holds "Option", while "option" passes.
        for (const QString& word : macOnly)
            EXPECT_FALSE(shown.contains(word)) << entry.key << " shows " << word.toStdString();
        // The argument places survive the rewording.
        const QString documented = QString::fromUtf8(entry.documented);
        EXPECT_EQ(shown.contains(QStringLiteral("%1")), documented.contains(QStringLiteral("%1"))) << entry.key;
    }
    EXPECT_EQ(LinuxWording::text(u"macOSNative"), std::nullopt) << "stored raw values are no keys";
    EXPECT_EQ(LinuxWording::text(LinuxWording::Text::commandKey), QStringLiteral("Super"));
}
