/*
 * Runs an xterm that copies what is typed into a file, so that a journey can type into another
 * program's window and read the bytes that arrived. The constructor starts it, focus() gives it
 * the keyboard, received() reads the file and the destructor ends it. focus() returns 0 until the
 * window shows, so a caller has to try again.
 */
#include "TerminalWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

namespace {

// The shown top-level window titled `title` among the root's children.
Window shownWindowTitled(Display* display, const QByteArray& title)
{
    // Only direct children of the root are searched, so a window manager that puts windows into
    // frames would hide it.
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name) {
            // A window not yet viewable is passed over, because giving it the focus is an X error.
            if (title == name && XGetWindowAttributes(display, children[i], &attributes)
                && attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

}  // namespace

TerminalWindow::TerminalWindow(QString file)
    : m_file(std::move(file)), m_title(QStringLiteral("qivlet-terminal-%1").arg(QCoreApplication::applicationPid()))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The path arrives as $0, so the shell does not parse it. Raw mode passes bytes on without
    // waiting for a line.
    m_process.start(QStringLiteral("xterm"),
                    {QStringLiteral("-name"), QStringLiteral("xterm"), QStringLiteral("-title"), m_title,
                     QStringLiteral("-geometry"), QStringLiteral("80x8+40+300"), QStringLiteral("-e"), QStringLiteral("sh"),
                     QStringLiteral("-c"), QStringLiteral("stty raw -echo; exec cat > \"$0\""), m_file});
}

TerminalWindow::~TerminalWindow()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}

bool TerminalWindow::isInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("xterm")).isEmpty(); }

quint64 TerminalWindow::focus()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const Window window = shownWindowTitled(display, m_title.toUtf8());
    if (window) {
        // No window manager gives it the focus: it is given as one would.
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        // Waits until the server has handled the request.
        XSync(display, False);
    }
    XCloseDisplay(display);
    return window;
}

QByteArray TerminalWindow::received() const
{
    QFile file(m_file);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
