#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class UserDefaults;

// The question before the application quits: what the quit closes, and the changes
// the keyboard has not got when there are any, named (a few, then how many). Every
// way to quit that a user takes asks it: the island always, the tray menu and the
// standalone studio's menu while something is unwritten.
namespace QuitQuestion {

// `closes` says what closes; `unwritten` is StudioUnwrittenCount::stored() (-1: not
// known to be written) and `parts` what those changes are.
QString message(const QString& closes, int unwritten, const QStringList& parts = {});
// The same with the count and the parts read from the stores.
QString storedMessage(const QString& closes, UserDefaults& defaults);

// Shows the question (title, message, buttons; returns the button chosen, -1 for none).
using Presenter = std::function<int(const QString& title, const QString& message, const QStringList& buttons)>;
// A quit from a menu: while something is unwritten (or not known to be written) it asks
// the island's question, and quits only on "退出"; otherwise it quits at once.
void quitAskingIfUnwritten(UserDefaults& defaults, const Presenter& present, const std::function<void()>& terminate);

}  // namespace QuitQuestion
