// The AI tools' hook installers as the application runs them, for checks against
// the real tools: hook-installer <application folder> install|one-click|remove|watch.
// install: each of Claude Code's and Codex's hooks installed anew, as their buttons do
// (重装); one-click: every tool on this machine brought to current, as "一键启用联动"
// does; remove: what the uninstall leaves (each tool's hooks taken out, each tool as
// the manual lever leaves it). Each tool's text for the user goes to standard
// output, one line per tool ("ok" for none). status: one line per tool on this
// machine, "<id>: <none|current|older|foreign|unreadable>[ trusted|untrusted]". watch: what the linkage page follows
// while it is shown, one line "codex-trusted: yes|no" at once and at each change,
// until standard input closes. Works on the files under $HOME; never touches the
// service manager or the keyboard.
#include "agentmanager/AgentManager.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QStringList verbs{QStringLiteral("install"), QStringLiteral("one-click"), QStringLiteral("remove"), QStringLiteral("status"),
                            QStringLiteral("watch")};
    if (arguments.size() != 3 || !verbs.contains(arguments[2])) {
        QTextStream(stderr) << "usage: hook-installer <application folder> install|one-click|remove|status|watch\n";
        return 2;
    }
    QTemporaryDir scratch;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(scratch.filePath(QStringLiteral("defaults.json"))));
    AgentManager::Options options;
    options.applicationDir = arguments[1];
    options.defaults = defaults.get();
    AgentManager manager(options);
    const AiToolTable& table = manager.toolTable();

    QTextStream out(stdout);
    const auto say = [&out](const QString& tool, const QString& text) {
        out << tool << ": " << (text.isEmpty() ? QStringLiteral("ok") : QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')))
            << Qt::endl;
    };
    const QString verb = arguments[2];
    if (verb == QLatin1String("watch")) {
        manager.watchToolFiles(true);
        const auto trust = [&out, &manager] {
            const AiToolStatus* codex = manager.tool(QStringLiteral("codex"));
            out << "codex-trusted: " << (codex && codex->trusted.value_or(false) ? "yes" : "no") << Qt::endl;
        };
        trust();
        QObject::connect(&manager, &AgentManager::toolsChanged, &application, trust);
        QSocketNotifier input(0, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &application, [&application] {
            char buffer[256];
            if (::read(0, buffer, sizeof buffer) <= 0)
                application.quit();
        });
        return application.exec();
    }
    if (verb == QLatin1String("install")) {
        // Each answer may come at once or later: the loop runs only for one still due.
        for (const char* id : {"claude", "codex"}) {
            QEventLoop wait;
            bool answered = false;
            table.find(QString::fromLatin1(id))->install(&application, [&](const QString& text) {
                say(QString::fromLatin1(id), text);
                answered = true;
                wait.quit();
            });
            if (!answered)
                wait.exec();
        }
    } else if (verb == QLatin1String("one-click")) {
        QEventLoop wait;
        bool answered = false;
        table.bringToCurrent(&application, [&](const AiToolTable::Outcomes& outcomes) {
            for (const AgentAlertText::HookOutcome& outcome : outcomes)
                if (!outcome.absent)
                    say(outcome.tool, outcome.note);
            answered = true;
            wait.quit();
        });
        if (!answered)
            wait.exec();
    } else if (verb == QLatin1String("status")) {
        static const char* const states[] = {"none", "current", "older", "foreign", "unreadable"};
        for (const AiToolStatus& tool : table.read())
            if (tool.present)
                out << tool.id << ": " << states[int(tool.hooks.state)]
                    << (tool.trusted ? (*tool.trusted ? " trusted" : " untrusted") : "") << Qt::endl;
    } else {
        // As the uninstall does (AiToolTable::removeAllAndLeaveManual), saying each removal.
        for (const auto& tool : table.tools()) {
            tool->leaveManual();
            if (tool->present())
                say(tool->id(), tool->remove());
        }
    }
    return 0;
}
