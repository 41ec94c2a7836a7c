#pragma once

#include "platform/InputSources.h"

#include <QDBusConnection>
#include <QObject>

class QDBusMessage;

// The input methods of a running fcitx5, through its controller on the session
// bus. Without fcitx5 nothing can be read or selected. Every call is sent without
// waiting and answers when the reply comes, at the latest after kTimeoutMs.
class Fcitx5InputSources final : public InputSources {
public:
    explicit Fcitx5InputSources(QDBusConnection bus = QDBusConnection::sessionBus(),
                                QString service = QStringLiteral("org.fcitx.Fcitx5"), int timeoutMs = kTimeoutMs);

    void currentSourceId(SourceDone done) override;
    void installedSourceIds(SourcesDone done) override;
    // True when the input method is current afterwards.
    void select(const QString& id, SelectDone done) override;

    static constexpr int kTimeoutMs = 1000;
    static constexpr const char* kPath = "/controller";
    static constexpr const char* kInterface = "org.fcitx.Fcitx.Controller1";

private:
    // Sends the call; `answered` gets the reply (or the error) on the GUI thread.
    void call(const QString& method, const QVariantList& arguments, std::function<void(const QDBusMessage&)> answered);

    QDBusConnection m_bus;
    QString m_service;
    int m_timeoutMs;
    // Parent of the pending calls: they go with this object, answers and all.
    QObject m_pending;
};
