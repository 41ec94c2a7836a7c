#pragma once

#include "plugins/JSONRPCError.h"
#include "plugins/JSONRPCID.h"
#include "plugins/JSONValue.h"

#include <QString>

#include <memory>
#include <mutex>
#include <variant>

class PluginClient;

// The answer to one request a plug-in sent, handed to the request handler. Copy
// it freely and answer from any thread: the reply is written on the client's
// thread, once (later answers are ignored). A reply whose copies are all gone
// unanswered answers -32603, so the plug-in is never left waiting. Once the
// client is gone, answering does nothing.
class PluginRequestReply {
public:
    // "result": value (the null case included).
    void succeed(JSONValue result) const;
    // The error object as given.
    void fail(JSONRPCError error) const;
    // -32603 with the description as message, no data.
    void fail(const QString& description) const;

    bool isAnswered() const;
    const JSONRPCID& id() const;

    // Where replies go: shared by a client and its replies, cleared when the
    // client is destroyed.
    struct Channel {
        std::mutex mutex;
        PluginClient* client = nullptr;
    };
    using Outcome = std::variant<JSONValue, JSONRPCError>;

private:
    friend class PluginClient;
    struct State;
    PluginRequestReply(std::shared_ptr<Channel> channel, JSONRPCID id);
    void answer(Outcome outcome) const;

    std::shared_ptr<State> m_state;
};
