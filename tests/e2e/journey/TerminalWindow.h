#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// A stock xterm (another application, a terminal) whose shell program keeps what
// it is typed in a file, its line discipline raw so that every byte arrives at
// once; it takes the desktop's keyboard focus once it shows.
class TerminalWindow {
public:
    explicit TerminalWindow(QString file);
    ~TerminalWindow();
    TerminalWindow(const TerminalWindow&) = delete;
    TerminalWindow& operator=(const TerminalWindow&) = delete;

    static bool isInstalled();
    // Once it shows, gives it the focus: its X window, 0 while it does not show yet.
    quint64 focus();
    // What its program got so far.
    QByteArray received() const;

private:
    QString m_file;
    QString m_title;
    QProcess m_process;
};
