/*
 * Opens a URL by handing the program, its single argument, the patience and the completion to
 * ProgramLaunch, which reports the outcome through that completion.
 */
#include "platform/XdgUrlOpener.h"

#include "platform/ProgramLaunch.h"

XdgUrlOpener::XdgUrlOpener(QString program, Scheduler& scheduler, std::chrono::milliseconds patience)
    : m_program(std::move(program)), m_scheduler(scheduler), m_patience(patience)
{
}

QStringList XdgUrlOpener::arguments(const QUrl& url)
{
    // Fully encoded text is pure ASCII, so Latin-1 loses nothing.
    return {QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded))};
}

void XdgUrlOpener::open(const QUrl& url, Completion done)
{
    ProgramLaunch::start(m_program, arguments(url), m_scheduler, m_patience, std::move(done));
}
