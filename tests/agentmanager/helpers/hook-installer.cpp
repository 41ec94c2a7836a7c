// The AI tools' hook installers as the application runs them, for checks against
// the real tools: hook-installer <application folder> install|remove.
// install: what the full install writes for Claude Code and Codex; remove: what the
// uninstall leaves (own entries gone, Codex as the manual lever leaves it). Each
// tool's text for the user goes to standard output, one line per tool. watch: what the
// linkage page follows while it is shown, one line "codex-trusted: yes|no" at once and
// at each change, until standard input closes. Works on
// the files under $HOME; never touches the service manager or the keyboard.
#include "agentmanager/AgentManager.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QTextStream>

#include <memory>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QStringList verbs{QStringLiteral("install"), QStringLiteral("remove"), QStringLiteral("watch")};
    if (arguments.size() != 3 || !verbs.contains(arguments[2])) {
        QTextStream(stderr) << "usage: hook-installer <application folder> install|remove|watch\n";
        return 2;
    }
    QTemporaryDir scratch;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(scratch.filePath(QStringLiteral("defaults.json"))));
    AgentManager::Options options;
    options.applicationDir = arguments[1];
    options.defaults = defaults.get();
    AgentManager manager(options);

    QTextStream out(stdout);
    const auto say = [&out](const char* tool, const QString& text) {
        out << tool << ": " << (text.isEmpty() ? QStringLiteral("ok") : QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')))
            << '\n';
    };
    if (arguments[2] == QLatin1String("watch")) {
        manager.watchToolFiles(true);
        const auto trust = [&out, &manager] {
            out << "codex-trusted: " << (manager.codexHooksTrusted() ? "yes" : "no") << Qt::endl;
        };
        trust();
        QObject::connect(&manager, &AgentManager::codexHooksInstalledChanged, &application, trust);
        QSocketNotifier input(0, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &application, [&application] {
            char buffer[256];
            if (::read(0, buffer, sizeof buffer) <= 0)
                application.quit();
        });
        return application.exec();
    }
    if (arguments[2] == QLatin1String("install")) {
        say("claude", manager.installClaudeHooks());
        say("codex", manager.installCodexHooks());
    } else {
        manager.removeClaudeHooks();
        say("claude", QString());
        say("codex", manager.removeCodexHooks());
        say("codex-policy", manager.setCodexToManualLeverValue());
    }
    return 0;
}
