#pragma once

#include "agentmanager/AiTool.h"

// Cursor: its hooks in ~/.cursor/hooks.json (CursorHookInstaller), on this machine
// when ~/.cursor exists or its command is found; the manual lever puts its
// permission files back (CursorLeverRestore).
class CursorTool : public AiTool {
public:
    explicit CursorTool(AiToolContext context) : m_context(std::move(context)) {}

    QString id() const override { return QStringLiteral("cursor"); }
    QString name() const override { return QStringLiteral("Cursor"); }
    QString badgeName() const override { return QStringLiteral("Cursor"); }
    bool present() const override;
    HookReading hooks() const override;
    void install(QObject* context, Completion done) const override;
    QString installedText() const override;
    QString remove() const override;
    void leaveManual() const override;

private:
    AiToolContext m_context;
};
