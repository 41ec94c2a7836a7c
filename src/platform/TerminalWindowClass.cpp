/*
 * Tells terminal windows from others by looking up both of their class strings in a fixed list.
 */
#include "platform/TerminalWindowClass.h"

#include <QStringList>

bool TerminalWindowClass::isTerminal(const QString& instance, const QString& className)
{
    static const QStringList terminals{
        QStringLiteral("gnome-terminal-server"), QStringLiteral("konsole"),      QStringLiteral("xterm"),
        QStringLiteral("UXTerm"),                QStringLiteral("kitty"),        QStringLiteral("Alacritty"),
        QStringLiteral("tilix"),                 QStringLiteral("xfce4-terminal"), QStringLiteral("URxvt"),
        QStringLiteral("rxvt"),                  QStringLiteral("st-256color"),  QStringLiteral("terminator"),
        QStringLiteral("mate-terminal"),         QStringLiteral("lxterminal"),   QStringLiteral("qterminal"),
        QStringLiteral("terminology"),           QStringLiteral("org.wezfurlong.wezterm")};
    const auto named = [](const QString& name) {
        // The whole name must match, in any case: "XTerm" is found through "xterm", but "xterm-2"
        // is not. An empty name matches nothing.
        return !name.isEmpty() && terminals.contains(name, Qt::CaseInsensitive);
    };
    // Either string is enough, so a window with instance "work" and class "konsole" still counts.
    return named(instance) || named(className);
}
