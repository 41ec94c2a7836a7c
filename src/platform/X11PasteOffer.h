#pragma once

#include "platform/PasteOffer.h"

#include <QByteArray>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QObject;

// The offer through a connection of its own to the X display (over xcb, whose
// errors never end the process), served by a thread of its own from the first
// offer on: it holds CLIPBOARD (and PRIMARY when asked) with a window that is
// never shown, answers TARGETS, TIMESTAMP and the text targets (UTF8_STRING,
// text/plain;charset=utf-8, TEXT, STRING, text/plain), and tells of a request for
// the text from the focused window's program, known by its resource id base. A
// thread of its own, so that this process's own GUI can paste from it while the
// GUI thread waits for the answer.
class X11PasteOffer final : public PasteOffer {
public:
    X11PasteOffer();
    ~X11PasteOffer() override;
    X11PasteOffer(const X11PasteOffer&) = delete;
    X11PasteOffer& operator=(const X11PasteOffer&) = delete;

    bool offer(const QString& text, Selections which, quint64 focus, Taken taken) override;
    std::optional<QString> heldText() const override;
    void releasePrimary() override;

    // What the GUI thread and the serving thread share.
    struct Shared;

private:
    bool startThread();

    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QObject> m_context;
    std::thread m_thread;
};
