#pragma once

#include <QString>

// Shows a file or folder in the desktop's file manager, selected in its parent
// folder. What the file manager then does is not reported back. GUI thread.
class FileReveal {
public:
    virtual ~FileReveal() = default;
    virtual void reveal(const QString& path) = 0;

    // The desktop's file manager on the session bus.
    static FileReveal& system();
};
