/*
 * Holds a text as X selections and serves it to the programs that ask. The GUI side puts a command
 * into Shared under the lock and writes to the eventfd; run() polls that descriptor and the X
 * socket together, so one thread works off both commands and selection requests. offer() waits for
 * its answer on the condition variable, releasePrimary() does not. When the expected program
 * fetches the text, the taken callback is queued to the context object. The first offer starts the
 * thread, and the destructor ends it with a command of its own.
 */
#include "platform/X11PasteOffer.h"

#include <QMetaObject>
#include <QObject>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// What the GUI thread asks of the serving thread.
enum class Command { none, offer, releasePrimary, quit };

// Costs a round trip. The 0 lets the server create an atom it does not know yet; without a reply
// the result is XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace

// There is one slot for a command and one for its answer, not a queue. The wake descriptor is set
// before the thread starts and closed after it is joined, so both sides use it without the lock.
struct X11PasteOffer::Shared {
    std::mutex lock;
    std::condition_variable answered;
    int wake = -1;
    // The thread's state, read by the GUI thread under the lock.
    bool started = false;
    // Set when the connection cannot be opened and when run() ends; offer() returns false from
    // then on.
    bool failed = false;
    std::optional<QByteArray> held;  // the clipboard's text while held
    bool heldPrimary = false;
    // The command waiting for the thread.
    Command command = Command::none;
    // The arguments of an offer, copied by the thread in the same locked step as the command.
    QByteArray text;
    bool primary = false;
    quint64 focus = 0;
    // Counts the offers, so that a callback queued for an earlier one can tell that it is
    // outdated.
    quint64 generation = 0;
    // Cleared by offer() and set together with the result. The wait tests it, so a spurious wakeup
    // does not end the wait.
    bool done = false;
    bool result = false;
    // Emptied just before it is called, so it runs at most once for an offer.
    PasteOffer::Taken taken;
    QObject* context = nullptr;
};

namespace {

// The serving thread: owns the connection and everything on it.
class Server {
public:
    explicit Server(X11PasteOffer::Shared& shared);
    ~Server();
    bool open();
    void run();

private:
    void handle(xcb_generic_event_t* event);
    void request(const xcb_selection_request_event_t& request);
    bool runCommand();
    bool takeOwnership(const QByteArray& text, bool primary, quint64 focus);
    xcb_timestamp_t serverTime();
    void notifyTaken();

    X11PasteOffer::Shared& m_shared;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    // The low bits of a resource id, which a client chooses itself; the bits above them tell which
    // client it is.
    uint32_t m_resourceMask = 0;
    size_t m_maxBytes = 0;
    xcb_atom_t m_clipboard = 0, m_targets = 0, m_timestamp = 0, m_utf8 = 0, m_text = 0, m_plainUtf8 = 0, m_plain = 0,
               m_stamp = 0;
    QByteArray m_utf8Text;
    QByteArray m_latin1Text;
    // These two flags belong to the serving thread alone and need no lock; their counterparts for
    // the GUI thread are held and heldPrimary.
    bool m_ownsClipboard = false;
    bool m_ownsPrimary = false;
    // The server time of the latest takeover: the answer to TIMESTAMP, and the limit below which
    // requests are refused.
    xcb_timestamp_t m_since = 0;
    uint32_t m_focusClient = 0;
    // True from a takeover until the first matching request for the text, so a program that
    // fetches it several times is reported once.
    bool m_takenPending = false;
};

Server::Server(X11PasteOffer::Shared& shared) : m_shared(shared) {}

Server::~Server()
{
    // xcb_connect returns an object even when connecting fails, and that one has to be released as
    // well.
    if (m_connection)
        xcb_disconnect(m_connection);
}

// Runs on the thread that calls offer(), before the serving thread exists, so the two never use
// the connection at the same time.
bool Server::open()
{
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return false;
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // Steps to the screen that the display name selects; running out of screens makes the opening
    // fail.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return false;
    m_resourceMask = setup->resource_id_mask;
    // In bytes, less the request's own header.
    m_maxBytes = size_t(xcb_get_maximum_request_length(m_connection)) * 4 - 64;
    m_window = xcb_generate_id(m_connection);
    // serverTime() waits for this event. Selection requests and clears need no mask; they go to
    // the owner anyway.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screens.data->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screens.data->root_visual, XCB_CW_EVENT_MASK, &events);
    m_clipboard = internAtom(m_connection, "CLIPBOARD");
    m_targets = internAtom(m_connection, "TARGETS");
    m_timestamp = internAtom(m_connection, "TIMESTAMP");
    m_utf8 = internAtom(m_connection, "UTF8_STRING");
    m_text = internAtom(m_connection, "TEXT");
    m_plainUtf8 = internAtom(m_connection, "text/plain;charset=utf-8");
    m_plain = internAtom(m_connection, "text/plain");
    m_stamp = internAtom(m_connection, "_QIVLET_PASTE_TIME");
    return xcb_connection_has_error(m_connection) == 0;
}

void Server::run()
{
    pollfd fds[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_shared.wake, POLLIN, 0}};
    for (;;) {
        // The queue is emptied before each poll: xcb may have read events into it while it waited
        // for a reply, and the socket would not signal those again.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            handle(event);
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection))
            break;
        xcb_flush(m_connection);
        // An interrupting signal makes poll fail, and the loop just starts over.
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents & POLLIN) {
            eventfd_t count = 0;
            // Reading resets the counter, so several writes before it make one wakeup; without the
            // read, poll would return at once each time.
            eventfd_read(m_shared.wake, &count);
            if (!runCommand())
                break;
        }
    }
    // However the loop ended, nothing is served any more. An offer() that still waits is woken
    // here instead of running into its timeout.
    const std::lock_guard lock(m_shared.lock);
    m_shared.held.reset();
    m_shared.heldPrimary = false;
    m_shared.failed = true;
    m_shared.done = true;
    m_shared.answered.notify_all();
}

bool Server::runCommand()
{
    Command command;
    QByteArray text;
    bool primary;
    quint64 focus;
    {
        // Everything is copied so that the lock is free afterwards: takeOwnership() may handle a
        // selection clear on its way, which takes the same lock and would deadlock.
        const std::lock_guard lock(m_shared.lock);
        // Taking the command empties the slot, so a wakeup without a new command does nothing.
        command = std::exchange(m_shared.command, Command::none);
        text = m_shared.text;
        primary = m_shared.primary;
        focus = m_shared.focus;
    }
    switch (command) {
    case Command::none:
        return true;
    case Command::quit:
        return false;
    case Command::releasePrimary:
        if (m_ownsPrimary) {
            // With the time of our own takeover, the server ignores the request if another program
            // has taken PRIMARY later. run() flushes it on its next turn.
            xcb_set_selection_owner(m_connection, XCB_NONE, XCB_ATOM_PRIMARY, m_since);
            m_ownsPrimary = false;
            const std::lock_guard lock(m_shared.lock);
            m_shared.heldPrimary = false;
        }
        return true;
    case Command::offer:
        break;
    }
    const bool held = takeOwnership(text, primary, focus);
    const std::lock_guard lock(m_shared.lock);
    m_shared.held = held ? std::optional<QByteArray>(text) : std::nullopt;
    m_shared.heldPrimary = held && primary;
    m_shared.result = held;
    m_shared.done = true;
    m_shared.answered.notify_all();
    return true;
}

// Gets a real timestamp for the takeover, which the server compares with that of other owners.
// Appending zero bytes still triggers the event but never makes the property grow.
xcb_timestamp_t Server::serverTime()
{
    // A property change of our own window carries the server's time.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, m_stamp, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(m_connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
        // The mask strips the top bit, which marks events sent by another client.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (notify->window == m_window && notify->atom == m_stamp) {
                const xcb_timestamp_t time = notify->time;
                std::free(event);
                return time;
            }
        }
        // Events that arrive during the wait are already off the queue, and run() would not see
        // them again, so they are handled here.
        handle(event);
        std::free(event);
    }
    // Reached only when the connection has broken, since the wait returns null then.
    return XCB_CURRENT_TIME;
}

bool Server::takeOwnership(const QByteArray& text, bool primary, quint64 focus)
{
    m_utf8Text = text;
    // Characters beyond Latin-1 do not survive in this form; the UTF-8 targets carry them.
    m_latin1Text = QString::fromUtf8(text).toLatin1();
    m_takenPending = true;
    // A window id's client part: the requests of that program's other windows count too.
    m_focusClient = focus > 1 ? uint32_t(focus) & ~m_resourceMask : 0;
    m_since = serverTime();
    xcb_set_selection_owner(m_connection, m_window, m_clipboard, m_since);
    // An offer for CLIPBOARD alone gives up a PRIMARY kept from an earlier one, which would hand
    // out the new text otherwise.
    if (primary)
        xcb_set_selection_owner(m_connection, m_window, XCB_ATOM_PRIMARY, m_since);
    else if (m_ownsPrimary)
        xcb_set_selection_owner(m_connection, XCB_NONE, XCB_ATOM_PRIMARY, m_since);
    // Setting an owner has no reply, and the server may ignore it or another program may follow at
    // once, so the owner is asked for.
    const auto owner = [this](xcb_atom_t selection) {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr);
        const bool ours = reply && reply->owner == m_window;
        std::free(reply);
        return ours;
    };
    m_ownsClipboard = owner(m_clipboard);
    m_ownsPrimary = primary && owner(XCB_ATOM_PRIMARY);
    // If both selections were asked for, both must be ours: CLIPBOARD alone makes the offer fail.
    return m_ownsClipboard && (!primary || m_ownsPrimary);
}

// Called by run() and by the wait in serverTime(), and only without the shared lock, which a
// selection clear takes.
void Server::handle(xcb_generic_event_t* event)
{
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_REQUEST:
        request(*reinterpret_cast<xcb_selection_request_event_t*>(event));
        return;
    case XCB_SELECTION_CLEAR: {
        const auto* clear = reinterpret_cast<xcb_selection_clear_event_t*>(event);
        const std::lock_guard lock(m_shared.lock);
        if (clear->selection == m_clipboard) {
            m_ownsClipboard = false;
            m_shared.held.reset();
        } else if (clear->selection == XCB_ATOM_PRIMARY) {
            m_ownsPrimary = false;
            m_shared.heldPrimary = false;
        }
        return;
    }
    default:
        return;  // errors and everything else: nothing to do
    }
}

// Each request gets a notification back, even a refused one, since the requestor waits for it. A
// property of XCB_NONE in it means refusal, so a branch fills that field only once it has written
// the data.
void Server::request(const xcb_selection_request_event_t& request)
{
    xcb_selection_notify_event_t reply{};
    reply.response_type = XCB_SELECTION_NOTIFY;
    reply.time = request.time;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.property = XCB_NONE;
    // Clients of old name no property: the target stands in.
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    const bool ours = (request.selection == m_clipboard && m_ownsClipboard)
                      || (request.selection == XCB_ATOM_PRIMARY && m_ownsPrimary);
    // A request from before the takeover was meant for the previous owner: with m_since at 5000,
    // one of 4990 is refused and one of 5010 is served.
    const bool current = request.time == XCB_CURRENT_TIME || request.time >= m_since;
    bool servedText = false;
    if (ours && current) {
        if (request.target == m_targets) {
            const xcb_atom_t targets[] = {m_targets, m_timestamp, m_utf8, m_plainUtf8, m_text, XCB_ATOM_STRING, m_plain};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                uint32_t(std::size(targets)), targets);
            reply.property = property;
        } else if (request.target == m_timestamp) {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER, 32,
                                1, &m_since);
            reply.property = property;
        } else if (request.target == m_utf8 || request.target == m_plainUtf8 || request.target == m_text
                   || request.target == XCB_ATOM_STRING || request.target == m_plain) {
            // STRING and text/plain get the Latin-1 bytes, the other three the UTF-8 ones. TEXT
            // leaves the choice of type to the owner, and the answer is typed UTF8_STRING.
            const bool latin1 = request.target == XCB_ATOM_STRING || request.target == m_plain;
            const QByteArray& bytes = latin1 ? m_latin1Text : m_utf8Text;
            const xcb_atom_t type =
                latin1 ? xcb_atom_t(XCB_ATOM_STRING) : (request.target == m_plainUtf8 ? m_plainUtf8 : m_utf8);
            // A text past one request would need the incremental transfer; ours are bounded below it.
            if (size_t(bytes.size()) <= m_maxBytes) {
                xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, type, 8,
                                    uint32_t(bytes.size()), bytes.constData());
                reply.property = property;
                servedText = true;
            }
        }
    }
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&reply));
    xcb_flush(m_connection);
    // A request for TARGETS or TIMESTAMP is no paste and does not count. Text fetched by another
    // program than the focused one, such as a clipboard manager, leaves the flag set for the real
    // paste.
    if (servedText && m_takenPending && (m_focusClient == 0 || (request.requestor & ~m_resourceMask) == m_focusClient)) {
        m_takenPending = false;
        notifyTaken();
    }
}

void Server::notifyTaken()
{
    PasteOffer::Taken taken;
    QObject* context = nullptr;
    {
        const std::lock_guard lock(m_shared.lock);
        taken = m_shared.taken;
        context = m_shared.context;
        const quint64 generation = m_shared.generation;
        if (!taken || !context)
            return;
        // The generation is fixed now and compared on the receiving thread, because a new offer
        // may come in between. The plain pointer to Shared holds there: m_context is destroyed
        // before m_shared, and Qt drops the calls still queued for it.
        taken = [taken, generation, shared = &m_shared] {
            // Only for the offer it was made for.
            std::unique_lock lock(shared->lock);
            if (shared->generation != generation || !shared->taken)
                return;
            shared->taken = {};
            // The callback may make the next offer, which needs this lock.
            lock.unlock();
            taken();
        };
    }
    QMetaObject::invokeMethod(context, std::move(taken), Qt::QueuedConnection);
}

}  // namespace

X11PasteOffer::X11PasteOffer() : m_shared(std::make_shared<Shared>()), m_context(std::make_unique<QObject>())
{
    // The context belongs to the thread that constructs this object, so the queued callbacks run
    // there.
    m_shared->context = m_context.get();
}

X11PasteOffer::~X11PasteOffer()
{
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_shared->lock);
            m_shared->command = Command::quit;
        }
        eventfd_write(m_shared->wake, 1);
        // The thread polls the wake descriptor, so it has to be gone before that is closed.
        m_thread.join();
    }
    if (m_shared->wake >= 0)
        ::close(m_shared->wake);
}

// Tries once only: after a failed start, later offers return false without connecting again.
bool X11PasteOffer::startThread()
{
    if (m_shared->started)
        return !m_shared->failed;
    m_shared->started = true;
    m_shared->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    auto server = std::make_shared<Server>(*m_shared);
    if (m_shared->wake < 0 || !server->open()) {
        m_shared->failed = true;
        return false;
    }
    // The lambda shares ownership of the server, which keeps the connection alive after this
    // method returns.
    m_thread = std::thread([server] { server->run(); });
    return true;
}

bool X11PasteOffer::offer(const QString& text, Selections which, quint64 focus, Taken taken)
{
    if (!startThread())
        return false;
    std::unique_lock lock(m_shared->lock);
    if (m_shared->failed)
        return false;
    m_shared->command = Command::offer;
    m_shared->text = text.toUtf8();
    m_shared->primary = which == Selections::clipboardAndPrimary;
    m_shared->focus = focus;
    ++m_shared->generation;
    m_shared->taken = std::move(taken);
    m_shared->done = false;
    // The thread wakes but cannot fetch the command yet; the wait below releases the lock for it.
    eventfd_write(m_shared->wake, 1);
    // One round trip to the server; a server that does not answer is given up on.
    if (!m_shared->answered.wait_for(lock, std::chrono::seconds(2), [this] { return m_shared->done; }))
        return false;
    return m_shared->result;
}

// Empty before the first successful offer, after another program has taken the clipboard, and once
// the thread has ended.
std::optional<QString> X11PasteOffer::heldText() const
{
    const std::lock_guard lock(m_shared->lock);
    if (!m_shared->held)
        return std::nullopt;
    return QString::fromUtf8(*m_shared->held);
}

void X11PasteOffer::releasePrimary()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_shared->lock);
        if (!m_shared->heldPrimary)
            return;
        m_shared->command = Command::releasePrimary;
    }
    eventfd_write(m_shared->wake, 1);
}
