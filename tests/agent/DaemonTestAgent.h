#pragma once

#include "agent/DaemonRequest.h"
#include "agent/FakeAgentKeyboardLink.h"
#include "agent/QivletAgent.h"
#include "foundation/ManualScheduler.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// An in-process daemon on a fake keyboard link and a manual clock, fed with
// requests directly (no socket).
struct DaemonTestAgent {
    TempHome home;
    ManualScheduler scheduler;
    FakeAgentKeyboardLink* link = nullptr;
    QStringList log;
    std::unique_ptr<QivletAgent> agent;
    // What the next restart() watches transcripts with; none: the file system's watcher.
    std::function<std::unique_ptr<SessionTranscripts::Watch>()> transcriptWatch;

    DaemonTestAgent() { restart(); }

    // A new daemon object on the same home (the stored override is read again);
    // `studioUsesKeyboard` as the application's keyboard claim would answer.
    void restart(std::function<bool()> studioUsesKeyboard = {})
    {
        agent.reset();
        auto fake = std::make_unique<FakeAgentKeyboardLink>(scheduler);
        link = fake.get();
        QivletAgent::Services services;
        services.link = std::move(fake);
        services.scheduler = &scheduler;
        services.studioUsesKeyboard = std::move(studioUsesKeyboard);
        if (transcriptWatch)
            services.transcriptWatch = transcriptWatch();
        agent = std::make_unique<QivletAgent>(home.file(QStringLiteral("agent.sock")), std::move(services));
        agent->onLog = [this](const QString& message) { log << message; };
    }

    // The reply slot of one request: empty until the daemon answers.
    using Pending = std::shared_ptr<std::optional<QJsonObject>>;
    // `runner`: the process that ran the hook, as the socket finds it.
    Pending send(const QByteArray& request, const std::optional<ProcessStat>& runner = std::nullopt)
    {
        auto pending = std::make_shared<std::optional<QJsonObject>>();
        DaemonRequest parsed = DaemonRequest::parse(request);
        parsed.hookRunner = runner;
        agent->handleRequest(parsed, [pending](const QJsonObject& reply) {
            EXPECT_FALSE(pending->has_value()) << "replied twice";
            *pending = reply;
        });
        return pending;
    }
    // A request that must be answered at once.
    QJsonObject reply(const QByteArray& request)
    {
        const auto pending = send(request);
        EXPECT_TRUE(pending->has_value()) << request.constData();
        return pending->value_or(QJsonObject{});
    }

    // What the daemon holds back for a moment is in the file too.
    QJsonObject liveState() const
    {
        agent->liveState().flush();
        return QJsonDocument::fromJson(home.read(QStringLiteral(".local/state/QivletConfig/current-ide-state.json")))
            .object();
    }

    static QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

    static AgentDeviceStatus status(qint64 lever, qint64 lightMode, qint64 workMode = 1)
    {
        return {100, -60, 1, 2, workMode, lightMode, lever};
    }
};
