#include "agentmanager/AgentDaemonService.h"
#include "foundation/ManualScheduler.h"
#include "platform/RecordingServiceControl.h"

#include "StubDaemon.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

// The daemon's state is read as often as the views look (every watch period), but
// its status is asked one question at a time: the looks while one is out make one
// more question once its answer is in, not one each.
TEST(AgentDaemonService, StatusQuestionsGoOutOneAtATime)
{
    TempHome home;
    ManualScheduler scheduler;
    RecordingServiceControl control;
    const QString socketPath = home.file("qivlet.sock");
    StubDaemon daemon(socketPath, "{\"connected\":true}\n");
    ASSERT_TRUE(daemon.listening());
    AgentDaemonService service({socketPath, home.file("bin"), &scheduler, &control});
    QSignalSpy answered(&service, &AgentDaemonService::statusAnswered);
    const auto questions = [&] {
        const QList<QByteArray> requests = daemon.requests();
        return std::count_if(requests.begin(), requests.end(), [](const QByteArray& r) { return r.contains("\"status\""); });
    };

    for (int look = 0; look < 20; ++look)
        service.refreshState();
    EXPECT_TRUE(service.isRunning());
    ASSERT_TRUE(waitForEvents([&] { return answered.count() >= 2; }));
    service.refreshState();
    ASSERT_TRUE(waitForEvents([&] { return answered.count() >= 3; }));
    EXPECT_EQ(answered.count(), 3);
    EXPECT_EQ(questions(), 3) << "one question for the first look, one for the nineteen while it was out, one for the last";
    EXPECT_TRUE(service.holdsKeyboard());
}
