#include "CodexKimiTestFiles.h"
#include "base/TomlTextCheck.h"
#include "support/SourceTree.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Fault = TomlTextCheck::Fault;

QByteArray sourceFile(const char* relative)
{
    QFile file(SourceTree::path(QString::fromLatin1(relative)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// What the tools' own readers take passes: the files Codex and Kimi CLI write and
// read, and what TOML allows that line-shaped reading would get wrong.
TEST(TomlTextCheck, TheToolsFilesPass)
{
    const QByteArray files[] = {
        sourceFile("tests/agentmanager/fixtures/codex-0.177-trusted.toml"),
        CodexKimiTestFiles::fixture("kimi-installed.toml"),
        CodexKimiTestFiles::fixture("codex-crlf.toml"),
        CodexKimiTestFiles::fixture("codex-multiline.toml"),
        CodexKimiTestFiles::fixture("codex-profile.toml"),
        "",
        "\xEF\xBB\xBFmodel = \"o3\"\r\n[tui]\r\n",
        "# only a comment",
        "a.\"b c\".'d' = 1\n[x . y]\nz = [\n  1, # one\n  2,\n]\n[[arr]]\n[[arr]]\nk = {a = 1, b.c = \"x\"}\n",
        "s = \"tab\\tunicode\\u00e9\\U0001F600 esc \\e hex \\x41\"\nl = 'C:\\path'\n",
        "m = \"\"\"\nline \\\n   joined \"quoted\" \"\"\"\"\nn = '''\n[not a table]\n'''\n",
        "i = [+1, -0, 0xff_00, 0o17, 0b1010, 1_000, 3.14, -2e-3, 6.626e34, inf, -nan, true, false]\n"
        "d = [1979-05-27T07:32:00Z, 1979-05-27 07:32:00.999-07:00, 1979-05-27T07:32, 1979-05-27, 07:32:00, 00:00]\n",
        "[a.b.c]\n[a]\nx = 1\n[a.b]\ny = 2\n",  // a super-table defined after its sub-table
        "[fruit]\napple.color = \"red\"\n[fruit.apple.texture]\nsmooth = true\n",
        "t = {\n  a = 1,\n}\n",  // newer readers take an inline table over lines
        "[hooks.state.\"/home/u/.codex/config.toml:stop:0:0\"]\ntrusted_hash = \"sha256:00\"\n",
        "\"a\\tb\" = 1\nab = 2\n\"a\\\"b\" = 3\n\"a\\\\\" = 4\n",  // keys apart by their escapes
        "a = " + QByteArray(100, '[') + QByteArray(100, ']') + "\n",
    };
    for (const QByteArray& text : files) {
        const std::optional<TomlTextCheck::Problem> problem = TomlTextCheck::firstProblem(text.toStdString());
        EXPECT_FALSE(problem) << text.left(120).constData() << " -> line " << (problem ? problem->line : 0);
    }
}

// What they refuse is named with the line where reading stopped (where a string,
// array or inline table that never closes began).
TEST(TomlTextCheck, WhatTheToolsRefuseIsNamedWithItsLine)
{
    const struct {
        const char* text;
        int line;
        Fault fault;
    } cases[] = {
        {"model = \"o3\nx = 1\n", 1, Fault::unclosedString},
        {"a = 1\nprompt = \"\"\"\nnever closed\n", 2, Fault::unclosedString},
        {"a = 1\nl = 'open\n", 2, Fault::unclosedString},
        {"p = \"bad \\q escape\"\n", 1, Fault::badEscape},
        {"p = \"\\u12\"\n", 1, Fault::badEscape},
        {"p = \"a\x01\"\n", 1, Fault::controlCharacter},
        {"[tui]\nx = 1\n\n[tui]\ny = 2\n", 4, Fault::tableDefinedTwice},
        {"a.b = 1\n[a]\n", 2, Fault::tableDefinedTwice},
        {"[fruit]\napple.color = \"red\"\n[fruit.apple]\n", 3, Fault::tableDefinedTwice},
        {"t = {a = 1}\n[t]\n", 2, Fault::tableDefinedTwice},
        {"a = []\n[[a]]\n", 2, Fault::tableDefinedTwice},
        {"[[a]]\n[a]\n", 2, Fault::tableDefinedTwice},
        {"model = 1\nmodel = 2\n", 2, Fault::keyDefinedTwice},
        {"[x]\na.b = 1\na.b = 2\n", 3, Fault::keyDefinedTwice},
        {"[a.b]\nc = 1\n[a]\nb.d = 2\n", 4, Fault::keyDefinedTwice},
        {"t = {a = 1}\nt.b = 2\n", 2, Fault::keyDefinedTwice},
        {"k = {a = 1, a = 2}\n", 1, Fault::keyDefinedTwice},
        {"bad key = 1\n", 1, Fault::missingEquals},
        {"= 1\n", 1, Fault::badKey},
        {"x.\"\"\"y\"\"\" = 1\n", 1, Fault::badKey},
        {"just words\n", 1, Fault::missingEquals},
        {"a = \n", 1, Fault::badValue},
        {"a = yes\n", 1, Fault::badValue},
        {"a = 01\n", 1, Fault::badValue},
        {"a = 1__0\n", 1, Fault::badValue},
        {"a = 1979-13-01\n", 1, Fault::badValue},
        {"a = [1 2]\n", 1, Fault::badValue},
        {"a = 1 b = 2\n", 1, Fault::trailingText},
        {"[a] x = 1\n", 1, Fault::trailingText},
        {"[a\n", 1, Fault::badHeader},
        {"[[a]\n", 1, Fault::badHeader},
        {"a = [\n  1,\n", 1, Fault::unclosedArray},
        {"a = {b = 1\n", 1, Fault::unclosedInlineTable},
        {"ok = 1\ns = \"\xC3\x28\"\n", 2, Fault::notUtf8},
    };
    for (const auto& c : cases) {
        const std::optional<TomlTextCheck::Problem> problem = TomlTextCheck::firstProblem(c.text);
        ASSERT_TRUE(problem) << c.text;
        EXPECT_EQ(problem->line, c.line) << c.text;
        EXPECT_EQ(problem->fault, c.fault) << c.text;
    }
    // Nesting no tool's file comes near is refused, not followed down the stack.
    for (const std::string open : {"[", "{b = "}) {
        std::string deep = "a = ";
        for (int i = 0; i < 100000; ++i)
            deep += open;
        const std::optional<TomlTextCheck::Problem> problem = TomlTextCheck::firstProblem(deep + "\n");
        ASSERT_TRUE(problem) << open;
        EXPECT_EQ(problem->fault, Fault::badValue) << open;
    }
}
