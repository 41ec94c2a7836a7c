#pragma once

#include "agentmanager/CodexHooksFeature.h"
#include "agentmanager/TomlMarkedBlock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the Codex install changes outside its block, as the user's file had it before:
// the top-level approval_policy (set to "on-request") and the hooks feature
// (switched on). Kept as comment lines inside the block ("# Before Qivlet: …"), so
// that the removal puts both back however long the hooks stayed, and a renewal
// carries them over. A block without them (an earlier build's) knows neither.
class CodexSettingsBefore {
public:
    static constexpr char kPrefix[] = "# Before Qivlet: ";

    // Nothing known.
    CodexSettingsBefore() = default;
    // The user's text before the install's edits.
    static CodexSettingsBefore of(const QByteArray& userText);
    // The records of the block `range` of `doc`.
    static CodexSettingsBefore inBlock(const TomlLines& doc, const TomlMarkedBlock::LineRange& range);

    // The record lines, for the block.
    QStringList lines() const;

    // The text with both put back where they still read as the install left them
    // (a value the user set meanwhile stays). Each line that stays as the install
    // left it gets a sentence in `left`, with why.
    QByteArray restored(const QByteArray& text, QStringList* left) const;

    friend bool operator==(const CodexSettingsBefore&, const CodexSettingsBefore&) = default;

private:
    enum class Policy { unknown, absent, line };
    Policy m_policy = Policy::unknown;
    QByteArray m_policyLine;  // the top-level approval_policy line as it was
    CodexHooksFeature::Before m_feature;
};
