#pragma once

#include "foundation/Scheduler.h"
#include "platform/UrlOpener.h"

#include <QString>

// Opens through the freedesktop opener, started with the URL as its one argument
// (never through a shell). Its exit status is the answer; an opener that is still
// running after `patience` has handed the URL on (it may wait for the program it
// started) and counts as opened, and is left to finish on its own.
class XdgUrlOpener final : public UrlOpener {
public:
    explicit XdgUrlOpener(QString program = QStringLiteral("xdg-open"), Scheduler& scheduler = Scheduler::standard(),
                          std::chrono::milliseconds patience = std::chrono::seconds(5));

    void open(const QUrl& url, Completion done) override;

    // The argument vector for a URL: the fully encoded form, so a file URL keeps
    // its scheme and no text can pass for an option.
    static QStringList arguments(const QUrl& url);

private:
    QString m_program;
    Scheduler& m_scheduler;
    std::chrono::milliseconds m_patience;
};
