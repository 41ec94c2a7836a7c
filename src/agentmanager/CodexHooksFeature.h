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

}  // namespace CodexHooksFeature
