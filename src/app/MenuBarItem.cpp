/*
 * Draws the tray icon and connects a two-entry menu and a click on the icon to the two callbacks
 * given to the constructor. Both callbacks are called unchecked, so neither may be empty.
 */
#include "app/MenuBarItem.h"

#include "ui/QivletSymbolTable.h"

#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

// The font is the symbols' own, loaded before any window drew: adding it to the font
// database again here, while the windows' render threads draw text, crashed them.
QIcon MenuBarItem::icon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(40, 40, 45));
    const QString family = QivletSymbolTable::fontFamily();
    if (QFontDatabase::hasFamily(family)) {
        QFont font(family);
        font.setPixelSize(60);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(0xe312)));  // keyboard
    } else {
        // The outline is centred on the 64 pixel canvas: 4 + 56 + 4 across and 16 + 32 + 16 down.
        painter.drawRoundedRect(QRectF(4, 16, 56, 32), 6, 6);
    }
    return QIcon(pixmap);
}

MenuBarItem::MenuBarItem(std::function<void()> reopen, std::function<void()> quit, QObject* parent)
    : QObject(parent), m_menu(std::make_unique<QMenu>()), m_icon(std::make_unique<QSystemTrayIcon>())
{
    m_menu->setTitle(QStringLiteral("Qivlet"));
    QObject::connect(m_menu->addAction(QStringLiteral("打开主窗口")), &QAction::triggered, this, [reopen] { reopen(); });
    m_menu->addSeparator();
    QObject::connect(m_menu->addAction(QStringLiteral("退出 Qivlet Studio")), &QAction::triggered, this, [quit] { quit(); });
    m_icon->setIcon(icon());
    m_icon->setToolTip(QStringLiteral("Qivlet"));
    // The tray icon does not take ownership of the menu. m_icon is declared after m_menu and so is
    // destroyed first, never outliving the menu it points to.
    m_icon->setContextMenu(m_menu.get());
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, this, [reopen](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as the request for the context menu, must not open the window.
        if (reason == QSystemTrayIcon::Trigger)
            reopen();
    });
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_icon->show();
}

// Defined here because the header only forward-declares QMenu and QSystemTrayIcon, and deleting
// them needs the full types.
MenuBarItem::~MenuBarItem() = default;
