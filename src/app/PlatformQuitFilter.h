#pragma once

#include <QObject>

#include <functional>

// Stands between a quit and the application's event loop: the loop ends only once the
// two-phase quit has been confirmed (`confirmed`). A quit that reaches the application
// before that (the desktop session ending, a quit of the platform) is held back and
// handed to `requested`, which takes the two-phase quit.
class PlatformQuitFilter final : public QObject {
public:
    PlatformQuitFilter(std::function<bool()> confirmed, std::function<void()> requested, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_confirmed;
    std::function<void()> m_requested;
};
