#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

// One bubble of the assistant's conversation. A pending bubble (the assistant still
// preparing its reply) has no text and no follow-ups; only assistant replies carry
// follow-ups, the sentences the user may tap to send next.
struct AgentChatMessage {
    QUuid id;
    bool isUser = false;
    QString text;
    bool isPending = false;
    QStringList followUps;

    friend bool operator==(const AgentChatMessage&, const AgentChatMessage&) = default;
};
