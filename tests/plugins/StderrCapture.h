#pragma once

#include <QByteArray>
#include <QTemporaryFile>

// Sends this process's standard error (file descriptor 2) to a temporary file
// while it lives.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QByteArray text() const;

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
