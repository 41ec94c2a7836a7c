#pragma once

#include <QFuture>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

// Hands lever overrides to the daemon one exchange at a time, in the order given.
// While an exchange runs, the newest value waits in its place and replaces one that
// waited before it (the daemon only needs the last word). The exchanges run on the
// global thread pool; send() never blocks.
class SwitchOverrideQueue {
public:
    using Exchange = std::function<void(std::optional<quint8>)>;

    explicit SwitchOverrideQueue(Exchange exchange);
    ~SwitchOverrideQueue();
    SwitchOverrideQueue(const SwitchOverrideQueue&) = delete;
    SwitchOverrideQueue& operator=(const SwitchOverrideQueue&) = delete;

    // The future finishes once the value has been sent, or once a newer value has
    // replaced it while it waited.
    QFuture<void> send(std::optional<quint8> value);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
