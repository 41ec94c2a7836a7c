#pragma once

#include <QUrl>

#include <functional>

// Hands a web address or a file to the desktop's default handling: a page opens
// in the browser, a folder in the file manager, a document in its application.
// Call it on the GUI thread; `done` is called there with whether the desktop
// took it.
class UrlOpener {
public:
    using Completion = std::function<void(bool opened)>;

    virtual ~UrlOpener() = default;
    virtual void open(const QUrl& url, Completion done) = 0;

    // The desktop's opener (xdg-open).
    static UrlOpener& system();
};
