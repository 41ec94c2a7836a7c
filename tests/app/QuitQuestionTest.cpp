#include "app/QuitQuestion.h"

#include <gtest/gtest.h>

// The question before quitting names what the keyboard has not got, and only then.
TEST(QuitQuestion, NamesTheUnwrittenChangesWhenThereAreAny)
{
    const QString closes = QStringLiteral("将关闭主窗口与灵动岛。");
    const struct {
        int unwritten;
        const char* message;
    } cases[] = {
        {0, "将关闭主窗口与灵动岛。"},
        {3, "将关闭主窗口与灵动岛。还有 3 项更改没有写入键盘；它们保留在本机，下次打开「硬件设备」后仍可写入。"},
        {-1, "将关闭主窗口与灵动岛。无法确认键盘上是否已有全部更改；下次打开「硬件设备」后可再写入一次。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuitQuestion::message(closes, c.unwritten), QString::fromUtf8(c.message)) << c.unwritten;
}
