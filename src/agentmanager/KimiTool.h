#pragma once

#include "agentmanager/AiTool.h"

// Kimi CLI: its hook block in ~/.kimi/config.toml (KimiHookInstaller) and the
// dial-control patch of the installed Kimi CLI (KimiCliDialControlPatch), redone
// with every install; on this machine when ~/.kimi exists, its command is found or
// an installation to patch is.
class KimiTool : public AiTool {
public:
    explicit KimiTool(AiToolContext context) : m_context(std::move(context)) {}

    QString id() const override { return QStringLiteral("kimi"); }
    QString name() const override { return QStringLiteral("Kimi CLI"); }
    QString badgeName() const override { return QStringLiteral("Kimi"); }
    bool present() const override;
    HookReading hooks() const override;
    void install(QObject* context, Completion done) const override;
    QString installedText() const override;
    QString remove() const override;
    // default_yolo = false, and no automatic snapshot (ManualLeverSettings).
    void leaveManual() const override;

private:
    AiToolContext m_context;
};
