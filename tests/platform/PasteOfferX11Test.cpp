// The paste offer on the X display, asked for its text by other programs as a
// window that pastes asks: the focused window's program takes it, another
// program's request is served without counting, and a copy elsewhere ends it.
#include "platform/X11PasteOffer.h"

#include "support/WaitUntil.h"
#include "support/X11TestDisplay.h"

#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

using namespace std::chrono_literals;

namespace {

// Another program: a connection of its own with a window that pastes.
class Paster {
public:
    Paster() : m_display(openX11TestDisplay())
    {
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 10, 10, 0, 0, 0);
        XSync(m_display, False);
    }
    ~Paster()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Paster(const Paster&) = delete;
    Paster& operator=(const Paster&) = delete;

    quint64 window() const { return m_window; }
    Atom atom(const char* name) const { return XInternAtom(m_display, name, False); }

    // What the selection's owner gives for `target`; nothing when it refuses.
    std::optional<QByteArray> paste(const char* selection, const char* target = "UTF8_STRING")
    {
        if (!m_display)
            return std::nullopt;
        const Atom property = atom("QIVLET_TEST_PASTE");
        XConvertSelection(m_display, atom(selection), atom(target), property, m_window, CurrentTime);
        XFlush(m_display);
        std::optional<XSelectionEvent> notify;
        // The offer answers from a thread of its own: this thread only waits.
        (void)QTest::qWaitFor(
            [&] {
                XEvent event;
                while (XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event))
                    notify = event.xselection;
                return notify.has_value();
            },
            10000);
        if (!notify || notify->property == None)
            return std::nullopt;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_display, m_window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items,
                           &after, &data);
        QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(items * unsigned(format / 8)));
        XFree(data);
        return bytes;
    }
    // A copy made in this program.
    void copy(const char* selection)
    {
        XSetSelectionOwner(m_display, atom(selection), m_window, CurrentTime);
        XSync(m_display, False);
    }
    Window owner(const char* selection) { return XGetSelectionOwner(m_display, atom(selection)); }

private:
    Display* m_display;
    Window m_window = 0;
};

}  // namespace

TEST(X11PasteOffer, TheFocusedWindowsProgramTakesTheTextOthersOnlyReadIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    X11PasteOffer offer;
    Paster focused;
    Paster manager;  // as a clipboard manager reads every new clipboard
    const QString text = QString::fromUtf16(u"你好 \"world\" é");
    int taken = 0;
    ASSERT_TRUE(offer.offer(text, PasteOffer::Selections::clipboard, focused.window(), [&] { ++taken; }));
    EXPECT_EQ(offer.heldText(), text);

    EXPECT_EQ(manager.paste("CLIPBOARD"), text.toUtf8());
    QCoreApplication::processEvents();
    EXPECT_EQ(taken, 0) << "another program read it";
    // The targets a pasting window looks at first; it counts once the text is asked for.
    const std::optional<QByteArray> targets = focused.paste("CLIPBOARD", "TARGETS");
    ASSERT_TRUE(targets);
    EXPECT_GE(targets->size(), 4 * 4);
    EXPECT_EQ(focused.paste("CLIPBOARD", "STRING"), text.toLatin1());
    ASSERT_TRUE(waitForEvents([&] { return taken == 1; }, 5s));
    EXPECT_EQ(focused.paste("CLIPBOARD", "text/plain;charset=utf-8"), text.toUtf8());
    QCoreApplication::processEvents();
    EXPECT_EQ(taken, 1) << "once";
    EXPECT_FALSE(focused.paste("PRIMARY")) << "the primary selection was not offered";
    EXPECT_FALSE(focused.paste("CLIPBOARD", "image/png"));

    // A copy elsewhere ends the offer.
    manager.copy("CLIPBOARD");
    ASSERT_TRUE(waitForEvents([&] { return !offer.heldText(); }, 5s));
}

TEST(X11PasteOffer, ATerminalsOfferHoldsThePrimarySelectionTooUntilLetGo)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    X11PasteOffer offer;
    Paster terminal;
    bool taken = false;
    ASSERT_TRUE(offer.offer(QStringLiteral("ls -la"), PasteOffer::Selections::clipboardAndPrimary, terminal.window(),
                            [&] { taken = true; }));
    EXPECT_EQ(terminal.paste("PRIMARY"), "ls -la");
    ASSERT_TRUE(waitForEvents([&] { return taken; }, 5s));
    EXPECT_EQ(terminal.paste("CLIPBOARD"), "ls -la");

    // A later offer counts only for itself.
    taken = false;
    int second = 0;
    ASSERT_TRUE(offer.offer(QStringLiteral("pwd"), PasteOffer::Selections::clipboard, terminal.window(), [&] { ++second; }));
    EXPECT_FALSE(terminal.paste("PRIMARY")) << "an offer of the clipboard alone lets the selection go";
    EXPECT_EQ(terminal.paste("CLIPBOARD"), "pwd");
    ASSERT_TRUE(waitForEvents([&] { return second == 1; }, 5s));
    EXPECT_FALSE(taken);

    ASSERT_TRUE(offer.offer(QStringLiteral("exit"), PasteOffer::Selections::clipboardAndPrimary, 0, {}));
    offer.releasePrimary();
    ASSERT_TRUE(waitForEvents([&] { return terminal.owner("PRIMARY") == None; }, 5s));
    EXPECT_EQ(offer.heldText(), QStringLiteral("exit"));
}
