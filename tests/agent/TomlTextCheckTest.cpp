#include "CodexKimiTestFiles.h"
#include "base/TomlTextBounds.h"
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
        {"a = 1979-13-01\n", 1, Fault::badDateTime},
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
    // Nesting no tool's file comes near is refused before the parser, which would
    // follow it down the stack: arrays and inline tables, and the dotted parts of a
    // header or a key (valid TOML), on the line where the bound is passed.
    const auto repeated = [](const std::string& part, int count, const std::string& between = {}) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i > 0 ? between : std::string()) + part;
        return text;
    };
    const struct {
        std::string text;
        int line;
    } deep[] = {
        {"a = " + repeated("[", 100000) + "\n", 1},
        {"a = " + repeated("{b = ", 100000) + "\n", 1},
        {"x = 1\n[" + repeated("a", 300000, ".") + "]\n", 2},
        {"[[t]]\n" + repeated("\"k\"", 30000, ".") + " = 1\n", 2},
        {"[" + repeated("a", 100, ".") + "]\nb = {" + repeated("c", 40, ".") + " = 1}\n", 2},
        {"a = [\n" + repeated("[\n", 200), 128},
    };
    for (const auto& c : deep) {
        const std::optional<TomlTextCheck::Problem> problem = TomlTextCheck::firstProblem(c.text);
        ASSERT_TRUE(problem) << c.text.substr(0, 60);
        EXPECT_EQ(problem->fault, Fault::tooDeep) << c.text.substr(0, 60);
        EXPECT_EQ(problem->line, c.line) << c.text.substr(0, 60);
    }
    // Lines past what the line readers keep, or lines under deep tables past it.
    const struct {
        std::string text;
        int line;
    } longTexts[] = {
        {repeated("\n", TomlTextBounds::kMaxLines) + "x = 1\n", TomlTextBounds::kMaxLines + 1},
        {"[" + repeated("a", 100, ".") + "]\n" + repeated("k = 1\n", 20000), 10001},
    };
    for (const auto& c : longTexts) {
        const std::optional<TomlTextCheck::Problem> problem = TomlTextCheck::firstProblem(c.text);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->fault, Fault::tooLong);
        EXPECT_EQ(problem->line, c.line);
    }
}

// Where TOML 1.1 and a reading by the shape of the lines part: what Codex and Kimi CLI
// read was refused, and what they refuse was written into and reported written.
TEST(TomlTextCheck, ReadsAsToml11Does)
{
    for (const std::string text : {" ", "\t", "\"\\u0000\" = 1\n'\\u0000' = 2\n", "k = \"\"\"\\\n   \xE3\x80\x8Cx\xE3\x80\x8D\"\"\"\n"}) {
        const std::optional<TomlTextCheck::Problem> problem = TomlTextCheck::firstProblem(text);
        EXPECT_FALSE(problem) << text << " -> line " << (problem ? problem->line : 0);
    }

    using namespace std::string_literals;
    const struct {
        std::string text;
        int line;
        Fault fault;
    } cases[] = {
        {"a = 1\n# nul \0 in a comment\n"s, 2, Fault::controlCharacterInComment},
        {"a = 1 # del \x7F\n", 1, Fault::controlCharacterInComment},
        {"# form feed \f, unit separator \x1F\n", 1, Fault::controlCharacterInComment},
        {"a = 1 # carriage return \r alone\n", 1, Fault::bareCarriageReturn},
        {"a = 1\rb = 2\r", 1, Fault::bareCarriageReturn},
        {"s = \"\"\"one\rtwo\"\"\"\n", 1, Fault::bareCarriageReturn},
        {"s = \'\'\'one\rtwo\'\'\'\n", 1, Fault::bareCarriageReturn},
        {"a = \f1\n", 1, Fault::strayCharacter},
        {"d = 2023-02-29\n", 1, Fault::badDateTime},  // no leap year
        {"d = 2024-02-30T10:00:00\n", 1, Fault::badDateTime},
        {"d = 2024-01-00T10:00:00Z\n", 1, Fault::badDateTime},
        {"d = 2024-00-10\n", 1, Fault::badDateTime},
        {"s = \"\\uD800\"\n", 1, Fault::badEscape},  // a surrogate
        {"s = \"\"\"\n\\uDFFF\"\"\"\n", 2, Fault::badEscape},
        {"s = \"\\U00110000\"\n", 1, Fault::badEscape},
        {"a = 1\n\"\\u0061\" = 2\n", 2, Fault::keyDefinedTwice},
        {"\"a'b\" = 1\n\"a\\u0027b\" = 2\n", 2, Fault::keyDefinedTwice},
        // What drafts after TOML 1.1 took and the parser takes with them.
        {"a+b = 1\n", 1, Fault::badKey},
        {"x = 1\n\xC3\xA9 = 1\n", 2, Fault::badKey},
        {"[t.\xCE\xBC]\n", 1, Fault::badKey},
        {"t = { a+b = 1 }\n", 1, Fault::badKey},
        {"t = {\n  \"\xC3\xA9\".a = 1,\n  \xC3\xA9.b = 2,\n}\n", 3, Fault::badKey},  // the same key once quoted, once bare
        {"[\"\xC3\xA9\"]\n[\xC3\xA9.b]\n", 2, Fault::badKey},
        {"f = 0x1p3\n", 1, Fault::badValue},
        {"f = [\n  1.5,\n  -0x1.8P-1,\n]\n", 3, Fault::badValue},
        // Text on which the parser as shipped asserts or runs into undefined behaviour.
        {"[\n", 1, Fault::badKey},
        {"a = 1 \xC3\xA9\n", 1, Fault::trailingText},
        {"\xE3\x80\x8C = 1\n", 1, Fault::badKey},
    };
    for (const auto& c : cases) {
        const std::optional<TomlTextCheck::Problem> problem = TomlTextCheck::firstProblem(c.text);
        ASSERT_TRUE(problem) << c.text;
        EXPECT_EQ(problem->line, c.line) << c.text;
        EXPECT_EQ(problem->fault, c.fault) << c.text;
    }
}
