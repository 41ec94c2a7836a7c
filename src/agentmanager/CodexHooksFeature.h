#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Switches Codex's hooks feature on in a config.toml text: `hooks = true` in the
// features table, however the file defines that table — a [features] header (any
// spacing, quoting or trailing comment), top-level dotted keys (features.x = ...)
// or a top-level inline table (features = { ... }). The table is never defined a
// second time. An older codex_hooks setting gives way to hooks = true. Lines that
// are not changed keep their bytes.
namespace CodexHooksFeature {

struct Result {
    std::optional<QByteArray> text;  // nothing: the text was left alone, see problem
    QString problem;
};

Result enable(const QByteArray& text);

// What enable() finds before it changes a text, so that the change can be undone.
struct Before {
    enum class Kind {
        unknown,   // nothing to undo that can be known (enable() refused, or dropped more than one setting)
        on,        // hooks = true already: enable() changes nothing
        noTable,   // no features table: enable() appends [features] with hooks = true
        noKey,     // a features table without the setting: enable() adds hooks = true to it
        replaced,  // enable() rewrote one single-line statement: `line`
    };
    Kind kind = Kind::unknown;
    QByteArray line;  // replaced: the statement's line as it was, without its ending

    friend bool operator==(const Before&, const Before&) = default;
};
Before before(const QByteArray& text);

// The text with enable()'s change undone, where the setting still reads hooks = true
// as enable() wrote it; nothing when there is nothing to undo.
std::optional<QByteArray> undo(const QByteArray& text, const Before& before);

}  // namespace CodexHooksFeature
