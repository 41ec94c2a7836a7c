#!/usr/bin/env python3
"""Fails on any string literal of the views (.qml) and of the text sources (.cpp/.h
under src/ and tools/) that names a macOS facility, naming file:line.

Such a text shows its Linux counterpart from the one table of display texts
(src/foundation/LinuxWording.cpp). The table's documented forms and the raw
values listed below are the only places the names may stand.

Usage: linux_wording_scan.py <source root>
"""

import re
import sys
from pathlib import Path

# The names, each with what may not stand before or after it so that it is a
# name and not part of an identifier ("Macro", "showInDock").
NAMES = [
    ("macOS", r"(?<![A-Za-z])macOS"),
    ("Mac", r"(?<![A-Za-z])Mac(?![a-z])"),
    ("⌘", "⌘"),
    ("⌥", "⌥"),
    ("⌃", "⌃"),
    ("Finder", r"(?<![A-Za-z])Finder"),
    ("Dock", r"(?<![A-Za-z])Dock(?![a-z])"),
    ("launchd", r"(?<![A-Za-z])launchd(?![a-z])"),
    ("LaunchAgent", r"(?<![A-Za-z])LaunchAgent"),
    ("Siri", r"(?<![A-Za-z])Siri"),
    ("听写", "听写"),
    ("苹果", "苹果"),
    ("系统设置", "系统设置"),
    ("钥匙串", "钥匙串"),
    ("隐私与安全性", "隐私与安全性"),
    ("控制中心", "控制中心"),
]
PATTERN = re.compile("|".join(f"(?:{p})" for _, p in NAMES))
# A quick first look: a file without any of the bare names needs no closer one.
ANY_NAME = re.compile("|".join(re.escape(name) for name, _ in NAMES))

TABLE = "src/foundation/LinuxWording.cpp"

# Raw values: stored, compared or passed on, never shown. By file, the literal.
RAW_VALUES = {
    # The documented launch-agent folder, a path and no text.
    "src/base/PathNames.cpp": {"Library/LaunchAgents"},
    # A voice preset's stored name.
    "src/studio/VoicePreset.cpp": {"macOSNative"},
    # A display line stored by older versions, recognised and replaced by the migration.
    "src/studio/QivletStudioMigration.cpp": {"Cursor · ⌘↵ 接受改动 / ⌘⌫ 拒绝改动。"},
    # A settings-pane address, mapped by the desktop's settings opener.
    "src/platform/SystemSettingsPanes.h": {"x-apple.systempreferences:com.apple.Siri-Settings.extension"},
}

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"[^"\n]*"', re.MULTILINE)

# Comments, string literals, and the braces and commas between them. C++ also has raw
# strings, QML template strings.
_COMMON = r"""
    (?P<comment>//[^\n]*|/\*.*?(?:\*/|\Z))
  | "(?P<double>(?:[^"\\\n]|\\.)*)"
  | '(?P<single>(?:[^'\\\n]|\\.)*)'
  | (?P<punct>[{},])
"""
CPP_TOKEN = re.compile(
    r"""(?<![A-Za-z0-9_])(?:u8|u|U|L)?R"(?P<delimiter>[^()\\ \t\n]{0,16})\((?P<raw>.*?)\)(?P=delimiter)"
  |""" + _COMMON, re.DOTALL | re.VERBOSE)
QML_TOKEN = re.compile(r"""`(?P<template>(?:[^`\\]|\\.)*)`
  |""" + _COMMON, re.DOTALL | re.VERBOSE)


def tokens(text, qml):
    """Yields (line, kind, value): each string literal ("string") and each brace or
    comma ("punct"), comments and include lines skipped."""
    text = INCLUDE.sub(lambda m: " " * len(m.group(0)), text)
    line, last = 1, 0
    for match in (QML_TOKEN if qml else CPP_TOKEN).finditer(text):
        line += text.count("\n", last, match.start())
        last = match.start()
        if match.group("punct"):
            yield line, "punct", match.group("punct")
        elif match.group("comment") is None:
            groups = ("template",) if qml else ("raw",)
            value = next(v for v in (match.group(g) for g in groups + ("double", "single")) if v is not None)
            yield line, "string", value


def literals(text, qml):
    return ((line, value) for line, kind, value in tokens(text, qml) if kind == "string")


def table_documented(text):
    """The documented forms of the table's entries: the third field of each
    `{T::name, "key", "documented", "shown"}` (a field may be adjacent literals)."""
    allowed, depth, field = set(), 0, 0
    for _, kind, value in tokens(text[text.index("kEntries[]") :], False):
        if kind == "punct":
            if value == "{":
                depth += 1
                field = 0
            elif value == "}":
                depth -= 1
                if depth == 0:
                    break
            elif depth == 2:
                field += 1
        elif depth == 2 and field == 2:
            allowed.add(value)
    return allowed


def main():
    root = Path(sys.argv[1]).resolve()
    failures = []
    # An exception that no longer matches anything is removed, so the lists stay small.
    unused = {(file, value) for listed in (RAW_VALUES,) for file, values in listed.items() for value in values}
    for folder in ("src", "tools"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".qml", ".cpp", ".h", ".js") or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            text = path.read_text(encoding="utf-8")
            if not ANY_NAME.search(text):
                continue
            allowed = set(RAW_VALUES.get(relative, ()))
            if relative == TABLE:
                allowed |= table_documented(text)
            for line, value in literals(text, path.suffix in (".qml", ".js")):
                found = PATTERN.search(value)
                if not found:
                    continue
                unused.discard((relative, value))
                if value not in allowed:
                    failures.append(f"{relative}:{line}: names {found.group(0)!r} in {value!r}")
    failures += [f"{file}: the exception {value!r} matches nothing; remove it" for file, value in sorted(unused)]
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} findings. A text that names a macOS facility shows its Linux counterpart "
              f"from the Linux wording table ({TABLE}).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
