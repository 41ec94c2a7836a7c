#include "app/MenuBarItem.h"
#include "ui/QivletSymbolTable.h"

#include <QGuiApplication>
#include <QIcon>
#include <QSignalSpy>

#include <gtest/gtest.h>

// A font added while the windows' render threads draw text crashes them: the item's icon
// is drawn in the icon font as the application loaded it at the start, adding none.
TEST(MenuBarItem, IconAddsNoFontOnceTheIconFontIsLoaded)
{
    QivletSymbolTable::fontFamily();
    QSignalSpy fontsChanged(qGuiApp, &QGuiApplication::fontDatabaseChanged);

    const QIcon first = MenuBarItem::icon();
    const QIcon second = MenuBarItem::icon();

    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(fontsChanged.count(), 0);
}
