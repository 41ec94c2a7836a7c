// The clipboard's clear on the X display: the clipboard and the primary selection.

#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

TEST(ClipboardX11, ClearAllEmptiesThePrimarySelectionToo)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard->supportsSelection());
    clipboard->setText(QStringLiteral("copied"));
    // The primary selection is a separate buffer from the clipboard, so it gets a text of its own.
    // Reading it back first proves it was filled; otherwise the final check for emptiness could
    // pass without any clearing.
    clipboard->setText(QStringLiteral("selected"), QClipboard::Selection);
    ASSERT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("selected"));

    Clipboard::system().clearAll();
    EXPECT_TRUE(clipboard->text().isEmpty());
    EXPECT_TRUE(clipboard->text(QClipboard::Selection).isEmpty());
}
