#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// An fcitx5 input-method controller on a session-bus connection of its own, for the
// input-source layer. It records every call by name and answers it at once, or,
// while `holdsReplies`, keeps the answer back until answerNext(): a controller that
// takes as long as the test wants. Only an answer changes its state. Lives on the
// thread that creates it; the caller runs that thread's events.
class Fcitx5ControllerDouble : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.fcitx.Fcitx.Controller1")
public:
    // Registers under `service` at "/controller"; see isRegistered().
    explicit Fcitx5ControllerDouble(QString service);
    ~Fcitx5ControllerDouble() override;

    bool isRegistered() const { return m_registered; }
    QString service() const { return m_service; }
    // Leaves the bus; later calls find no controller.
    void unregister();

    QString current = QStringLiteral("keyboard-us");
    // Each with the language zh_CN. SetCurrentIM switches to any of them but "hangul"
    // (outside the current group), and says nothing either way.
    QStringList available{QStringLiteral("keyboard-us"), QStringLiteral("pinyin"), QStringLiteral("hangul")};
    bool holdsReplies = false;
    QStringList calls;

    int heldReplies() const { return int(m_held.size()); }
    // Answers the oldest call held back.
    void answerNext();

public slots:
    void CurrentInputMethod(const QDBusMessage& message);
    void AvailableInputMethods(const QDBusMessage& message);
    void SetCurrentIM(const QString& id, const QDBusMessage& message);

private:
    // `reply` builds the answer (and makes the change) when the call is answered.
    void received(const QDBusMessage& message, std::function<QDBusMessage(const QDBusMessage&)> reply);

    struct Held {
        QDBusMessage message;
        std::function<QDBusMessage(const QDBusMessage&)> reply;
    };
    QString m_service;
    QDBusConnection m_bus;
    bool m_registered = false;
    QList<Held> m_held;
};
