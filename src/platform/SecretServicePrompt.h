#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// One prompt of the desktop's Secret Service (the user unlocks a keyring or confirms a
// change in the service's own dialog): shown, then answered once, with whether the user
// went through with it and the prompt's result. It deletes itself once it has answered.
class SecretServicePrompt final : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(bool completed, const QVariant& result)>;

    // Shows the prompt at `path` of `service` on `bus`; `parent` bounds its life.
    static void show(const QDBusConnection& bus, const QString& service, const QString& path, Done done,
                     QObject* parent);

private slots:
    void completed(bool dismissed, const QDBusVariant& result);

private:
    SecretServicePrompt(Done done, QObject* parent);
    void answer(bool completed, const QVariant& result);

    Done m_done;
};
