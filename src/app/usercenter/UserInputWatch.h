#pragma once

#include <QObject>

// Whether the user has pressed a key or a mouse button, or touched the screen, in any
// window of the application since start(). The application's events are watched only
// from start() until the first such press, stop() or the watch's end. GUI thread only.
class UserInputWatch : public QObject {
public:
    explicit UserInputWatch(QObject* parent = nullptr);
    ~UserInputWatch() override;

    // Watches afresh: nothing pressed so far.
    void start();
    void stop();
    bool hasSeenInput() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_watching = false;
    bool m_seen = false;
};
