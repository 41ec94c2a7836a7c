#pragma once

#include "agent/AgentDeviceStatus.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The daemon's link to the keyboard, as the daemon sees it. Everything runs on
// the main thread.
//
// Contract of an implementation:
// - isConnected(): the keyboard is connected and its command channel is ready.
// - writeLightState(): writes the light-state frame; only called while connected.
// - requestStatus(): writes the status query and calls `completion` exactly once
//   (possibly before it returns): with the next status frame; with none when not
//   connected or on a disconnect; after `timeout` with a status built from
//   lastStatus() (lightMode and switchState, -1 elsewhere) when there is one,
//   else none. One time-out answers every request waiting at that moment.
// - lastStatus(): the last status frame of this connection; none before the
//   first one and after a disconnect.
// - release(): lets the keyboard go (a connection is cancelled, a scan stopped,
//   waiting requests answered with none) and connects nothing until hold(), so
//   that the application can hold it meanwhile; hold() connects again. Both do
//   nothing when the link is already so. isReleased() is true already when
//   release() answers what waits.
// - identifier(): the connected keyboard's (its Bluetooth address); empty while
//   not connected. ready is emitted each time a connection's channels are ready.
// - writeCommand(): writes a command frame and calls `completion` exactly once
//   (possibly before it returns): with the status byte of the keyboard's reply to
//   that command; with none when not connected, on a disconnect or after `timeout`.
//   One command waits at a time per command byte; one written while another of
//   its byte waits is answered with none at once.
// - statusReceived is emitted for every status frame, before the waiting
//   requests are answered; message carries the link's own log lines.
class AgentKeyboardLink : public QObject {
    Q_OBJECT
public:
    using StatusCompletion = std::function<void(std::optional<AgentDeviceStatus>)>;
    using CommandCompletion = std::function<void(std::optional<quint8> status)>;

    using QObject::QObject;
    ~AgentKeyboardLink() override = default;

    // Starts connecting (once, from the daemon's constructor).
    virtual void start() = 0;
    virtual bool isConnected() const = 0;
    virtual void writeLightState(quint8 state) = 0;
    virtual void requestStatus(std::chrono::milliseconds timeout, StatusCompletion completion) = 0;
    virtual std::optional<AgentDeviceStatus> lastStatus() const = 0;
    virtual void release() = 0;
    virtual void hold() = 0;
    virtual bool isReleased() const = 0;
    virtual QString identifier() const = 0;
    virtual void writeCommand(const QByteArray& frame, std::chrono::milliseconds timeout, CommandCompletion completion) = 0;

protected:
    // What a status time-out answers: the last status's lightMode and switchState
    // with -1 elsewhere, or none without a last status.
    static std::optional<AgentDeviceStatus> timeoutAnswer(const std::optional<AgentDeviceStatus>& last)
    {
        if (!last)
            return std::nullopt;
        AgentDeviceStatus cached;
        cached.lightMode = last->lightMode;
        cached.switchState = last->switchState;
        return cached;
    }

signals:
    void ready();
    void statusReceived(const AgentDeviceStatus& status);
    void message(const QString& text);
};
