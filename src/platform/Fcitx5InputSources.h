#pragma once

#include "platform/InputSources.h"

#include <QDBusConnection>

// The input methods of a running fcitx5, through its controller on the session
// bus. Without fcitx5 nothing can be read or selected. Each call waits at most
// kTimeoutMs for the answer.
class Fcitx5InputSources final : public InputSources {
public:
    explicit Fcitx5InputSources(QDBusConnection bus = QDBusConnection::sessionBus(),
                                QString service = QStringLiteral("org.fcitx.Fcitx5"));

    std::optional<QString> currentSourceId() override;
    std::optional<QStringList> installedSourceIds() override;
    // True when the input method is current afterwards.
    bool select(const QString& id) override;

    static constexpr int kTimeoutMs = 1000;
    static constexpr const char* kPath = "/controller";
    static constexpr const char* kInterface = "org.fcitx.Fcitx.Controller1";

private:
    QDBusMessage call(const QString& method, const QVariantList& arguments = {});

    QDBusConnection m_bus;
    QString m_service;
};
