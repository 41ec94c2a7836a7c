#include "agentmanager/AgentDaemonService.h"
#include "agentmanager/AgentSocketClient.h"
#include "agentmanager/StudioKeyboardLending.h"
#include "foundation/ManualScheduler.h"
#include "platform/RecordingServiceControl.h"

#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QFile>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A daemon that lends: a lease request is granted and its connection held open until
// the daemon quits (which closes it, as the system does for a daemon that ends, and
// takes the socket away); every other connection is answered and closed.
class LendingDaemon {
public:
    explicit LendingDaemon(QString path) : m_path(std::move(path)) { comeUp(); }
    ~LendingDaemon() { quit(); }

    void comeUp()
    {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(m_path);
        std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(m_listener, 16), 0);
        m_stopping = false;
        m_thread = std::thread([this] { serve(); });
    }
    void quit()
    {
        if (!m_thread.joinable())
            return;
        m_stopping = true;
        m_thread.join();
        std::lock_guard lock(m_mutex);
        for (int fd : m_held)
            ::close(fd);
        m_held.clear();
        ::close(m_listener);
        ::unlink(QFile::encodeName(m_path).constData());
    }
    // Lease requests served so far, over every time the daemon was up.
    int leases() const { return m_leases; }
    int held() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_held.size());
    }

private:
    void serve()
    {
        while (!m_stopping) {
            pollfd wait{m_listener, POLLIN, 0};
            if (::poll(&wait, 1, 20) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            pollfd request{client, POLLIN, 0};
            char buffer[512];
            const ssize_t n = ::poll(&request, 1, 1000) > 0 ? ::recv(client, buffer, sizeof buffer, 0) : 0;
            if (n > 0 && QByteArray(buffer, int(n)) == AgentSocketClient::bluetoothLeaseRequest()) {
                const QByteArray granted("{\"ok\":true,\"owner\":\"qivletStudio\",\"lease\":true}\n");
                (void)::send(client, granted.constData(), size_t(granted.size()), MSG_NOSIGNAL);
                std::lock_guard lock(m_mutex);
                m_held.push_back(client);
                ++m_leases;
                continue;
            }
            if (n > 0)
                (void)::send(client, "{\"ok\":true}\n", 12, MSG_NOSIGNAL);
            ::close(client);
        }
    }

    QString m_path;
    int m_listener = -1;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_leases{0};
    mutable std::mutex m_mutex;
    std::vector<int> m_held;
};

struct LendingFixture {
    TempHome home;
    ManualScheduler scheduler;
    RecordingServiceControl control;
    QString socketPath = home.file("qivlet.sock");
    AgentDaemonService service{{socketPath, home.file("bin"), &scheduler, &control}};
    StudioKeyboardLending lending{service, scheduler};

    // Lets the lending's retries run for `span` of the clock, half a second at a time.
    void retryFor(std::chrono::milliseconds span)
    {
        for (std::chrono::milliseconds passed{0}; passed < span; passed += 500ms) {
            scheduler.advance(500ms);
            QCoreApplication::processEvents();
        }
    }
};

}  // namespace

// While the keyboard is lent, a lease the daemon closes (it quit) is asked for again
// once a daemon answers: one its unit starts within the retries, or one that shows up
// later in the daemon's state. Once the lending has ended, nobody is asked.
TEST(StudioKeyboardLending, ALostLeaseIsTakenAgainWhileTheKeyboardIsLent)
{
    LendingFixture f;
    LendingDaemon daemon(f.socketPath);
    f.lending.setLent(true);
    f.lending.take();
    ASSERT_TRUE(waitForEvents([&] { return daemon.held() == 1; }));

    // Back within the retries.
    daemon.quit();
    f.retryFor(1s);
    daemon.comeUp();
    f.retryFor(500ms);
    EXPECT_TRUE(waitForEvents([&] { return daemon.held() == 1; })) << "the lease was not taken again";
    EXPECT_EQ(daemon.leases(), 2);

    // Back after the retries are spent: asked once the daemon's state shows it running.
    daemon.quit();
    f.service.refreshState();
    f.retryFor(6s);
    daemon.comeUp();
    f.retryFor(1s);
    EXPECT_EQ(daemon.leases(), 2) << "the retries go on past their count";
    f.service.refreshState();
    ASSERT_TRUE(f.service.isRunning());
    EXPECT_TRUE(waitForEvents([&] { return daemon.held() == 1; })) << "a daemon that came up was not asked";
    EXPECT_EQ(daemon.leases(), 3);

    // Ended: the lease closes, and a daemon that comes back is not asked.
    f.lending.end();
    daemon.quit();
    f.service.refreshState();
    daemon.comeUp();
    f.retryFor(2s);
    f.service.refreshState();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.lending.isLent());
    EXPECT_EQ(daemon.leases(), 3);
}
