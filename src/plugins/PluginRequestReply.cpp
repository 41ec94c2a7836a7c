/*
 * Carries one reply from whatever thread a handler answers on to the client's thread. The copies
 * of a reply share one State, whose atomic flag lets the first answer through and whose destructor
 * steps in when none came. The channel's mutex is held from reading the client pointer until the
 * reply is sent or posted.
 */
#include "plugins/PluginRequestReply.h"

#include "plugins/PluginClient.h"

#include <QMetaObject>
#include <QThread>

#include <atomic>

struct PluginRequestReply::State {
    std::shared_ptr<Channel> channel;
    JSONRPCID id;
    std::atomic<bool> answered{false};

    void deliver(Outcome outcome)
    {
        std::lock_guard lock(channel->mutex);
        PluginClient* client = channel->client;
        if (!client)
            return;
        if (QThread::currentThread() == client->thread()) {
            client->sendReply(id, std::move(outcome));
            return;
        }
        // Holding the lock keeps the client alive while the call is posted; Qt drops
        // posted calls of an object destroyed before they run.
        QMetaObject::invokeMethod(
            client, [client, id = id, outcome = std::move(outcome)]() mutable { client->sendReply(id, std::move(outcome)); },
            Qt::QueuedConnection);
    }

    // Runs when the last copy lets go of the shared state; if an answer has set the flag already,
    // nothing more is sent.
    ~State()
    {
        if (!answered.exchange(true))
            deliver(JSONRPCError{JSONRPCError::internalError, QStringLiteral("request handler ended without a reply"), std::nullopt});
    }
};

PluginRequestReply::PluginRequestReply(std::shared_ptr<Channel> channel, JSONRPCID id)
    : m_state(std::make_shared<State>())
{
    m_state->channel = std::move(channel);
    m_state->id = std::move(id);
}

void PluginRequestReply::answer(Outcome outcome) const
{
    // Setting the flag and reading its old value is one step: of two threads answering at once,
    // one gets false and delivers, the other gets true and leaves.
    if (m_state->answered.exchange(true))
        return;
    m_state->deliver(std::move(outcome));
}

void PluginRequestReply::succeed(JSONValue result) const
{
    answer(std::move(result));
}

void PluginRequestReply::fail(JSONRPCError error) const
{
    answer(std::move(error));
}

void PluginRequestReply::fail(const QString& description) const
{
    answer(JSONRPCError{JSONRPCError::internalError, description, std::nullopt});
}

bool PluginRequestReply::isAnswered() const
{
    return m_state->answered.load();
}

const JSONRPCID& PluginRequestReply::id() const
{
    return m_state->id;
}
