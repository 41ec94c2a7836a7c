/*
 * Checks the TOML reader and the config edits on text in memory, without running the hook.
 * TomlLines is tested for how it divides text into lines and statements; the two edits and the
 * value lookup run through tables of named or traced cases. Results are compared byte for byte,
 * because line endings, comments and a byte order mark in the user's file must survive. The Codex
 * edit may return nothing, meaning that the file is not to be written, while the Kimi edit returns
 * a text each time.
 */
#include "CodexKimiTestFiles.h"
#include "HookQt.h"
#include "hook/CodexConfigLeverSync.h"
#include "hook/KimiConfigDiagnostic.h"
#include "hook/KimiConfigLeverSync.h"
#include "foundation/TomlLines.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using CodexKimiTestFiles::fixture;

// kOnRequest is the line the Codex edit aims for; the other two serve as existing values that it
// has to replace.
const QByteArray kNever = R"(approval_policy = "never")";
const QByteArray kUntrusted = R"(approval_policy = "untrusted")";
const QByteArray kOnRequest = R"(approval_policy = "on-request")";
const QByteArray kAuto = KimiConfigLeverSync::kAutoLine;
const QByteArray kManual = KimiConfigLeverSync::kManualLine;

}  // namespace

TEST(TomlLines, StatementsFollowTomlNotLineShapes)
{
    using Kind = TomlLines::Statement::Kind;
    // Mixes three kinds of line break and hides brackets where they do not count. The one in the
    // comment after [1, 2] does not close the array, which ends at the fourth line. The final line
    // feed leaves an empty eleventh line.
    const QByteArray text =
        "a.\"b c\" = [\r\n  [1, 2], # ]\r\n  \"\"\"x\"\"\",\r]\n[ features ] # t\n[[hooks.Stop]]\ns = '''\n[x]\n'''\n#c\n";
    const TomlLines doc = TomlLines::parse(text);
    ASSERT_EQ(doc.lines().size(), 11);
    EXPECT_EQ(doc.lines()[0].ending, "\r\n");
    EXPECT_EQ(doc.lines()[2].ending, "\r");  // a lone CR is one break
    EXPECT_EQ(doc.lines()[3].ending, "\n");
    EXPECT_FALSE(doc.endsInsideValue());

    const auto& s = doc.statements();
    ASSERT_EQ(s.size(), 6);
    EXPECT_EQ(s[0].kind, Kind::KeyValue);
    // The dot separates the parts of the key, and the quotes are dropped while the blank inside
    // them stays.
    EXPECT_EQ(s[0].key, (QStringList{"a", "b c"}));
    EXPECT_EQ(s[0].lastLine, 3);
    EXPECT_EQ(s[1].kind, Kind::Table);
    EXPECT_EQ(s[1].table, QStringList{"features"});
    EXPECT_EQ(s[2].kind, Kind::ArrayOfTables);
    EXPECT_EQ(s[2].table, (QStringList{"hooks", "Stop"}));
    EXPECT_EQ(s[3].kind, Kind::KeyValue);
    // A setting carries the path of the header above it, which is how top-level keys are told from
    // those in tables.
    EXPECT_EQ(s[3].table, (QStringList{"hooks", "Stop"}));
    EXPECT_EQ(s[3].lastLine, 8);  // "[x]" is string content, not a table
    EXPECT_EQ(s[4].kind, Kind::Comment);
    // Joining the lines again must give the input exactly, mixed endings included; an edit could
    // otherwise alter lines it did not mean to touch.
    EXPECT_EQ(doc.text(), text);
    EXPECT_EQ(TomlLines::parse("x = \"\"\"\nopen").endsInsideValue(), true);
    EXPECT_EQ(TomlLines::parse("x = [1,\n").endsInsideValue(), true);
}

TEST(TomlEdit, CodexApprovalPolicy)
{
    // A new line goes in before the first table and the comments above it, or at the end when
    // there is no table. The text "a = 1" with a line feed counts as two lines, the second empty,
    // so the addition follows that empty line and has no line feed of its own. An added or
    // replaced line takes the ending used in the file.
    const struct {
        const char* name;
        QByteArray text;
        std::optional<QByteArray> expected;  // nothing: the file stays unwritten
    } cases[] = {
        {"insert before the first table, after the last setting", fixture("codex-crlf.toml"),
         "model = \"o3\"\r\n" + kOnRequest + "\r\n\r\n[features]\r\nhooks = true\r\n"},
        {"a table header inside a string or array is no header; the top-level line is replaced",
         fixture("codex-multiline.toml"),
         fixture("codex-multiline.toml").replace(R"(approval_policy = "on-request"  # mine)", kOnRequest)},
        {"a setting only in a profile table: a top-level line above the table's comments", fixture("codex-profile.toml"),
         fixture("codex-profile.toml").replace("'''\n\n# Profiles", "'''\n" + kOnRequest + "\n\n# Profiles")},
        {"the retired value that stops Codex at start", kUntrusted + "\n[t]\n", kOnRequest + "\n[t]\n"},
        {"never: Codex would refuse without asking", kNever + "\n", kOnRequest + "\n"},
        {"first line a header", "[features]\nhooks = true\n", kOnRequest + "\n[features]\nhooks = true\n"},
        {"no table, final line feed", "a = 1\n", "a = 1\n\n" + kOnRequest},
        {"no table, empty: after the one empty line", "", "\n" + kOnRequest},
        {"already in line, with blanks", "  " + kOnRequest + "\t\n[t]\n", std::nullopt},
        {"canonical spacing", "approval_policy=\"on-request\"\n", kOnRequest + "\n"},
        {"quoted key", "\"approval_policy\" = \"never\"\r\n", kOnRequest + "\r\n"},
        {"a key spelled with escapes is the same key", "\"approval\\u005Fpolicy\" = \"never\"\n", kOnRequest + "\n"},
        {"a multi-line value is replaced whole", "approval_policy = \"\"\"\nnever\n\"\"\"\nx = 1\n", kOnRequest + "\nx = 1\n"},
        // Codex refuses these at start: the user's file is theirs to mend.
        {"a key set twice", "approval_policy = \"a\"\napproval_policy = \"b\"\n", std::nullopt},
        {"a table written twice", "[t]\na = 1\n[t]\nb = 2\n", std::nullopt},
        {"an unclosed string", "model = \"o3\n[t]\n", std::nullopt},
        {"a CR alone ends no line", "a = 1\rb = 2\r", std::nullopt},
        {"a control character in a comment", "model = \"o3\" # \x7F\n[t]\n", std::nullopt},
        {"a day that does not exist", "since = 2025-02-29\n[t]\n", std::nullopt},
        {"one key, quoted once with an escape", "model = \"a\"\n\"\\u006Dodel\" = \"b\"\n", std::nullopt},
        {"commented out", "# approval_policy = \"never\"\n[t]\n", kOnRequest + "\n# approval_policy = \"never\"\n[t]\n"},
        {"byte order mark stays first", "\xEF\xBB\xBF[t]\n", "\xEF\xBB\xBF" + kOnRequest + "\n[t]\n"},
        {"text ends inside a multi-line string", "a = \"\"\"\nopen\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> edited = CodexConfigLeverSync::edited(c.text.toStdString());
        // A result of nothing stays distinct from an empty text. It covers both a setting already
        // in line and a file that is refused.
        EXPECT_EQ(edited ? std::optional(QByteArray::fromStdString(*edited)) : std::nullopt, c.expected);
    }
}

TEST(TomlEdit, KimiDefaultYolo)
{
    const QByteArray installed = fixture("kimi-installed.toml");
    // Text with only white space is dropped, so the result is the line and one break in the file's
    // style, with no blank line after it. Repeated top-level settings are each replaced, whereas
    // the Codex edit refuses a repeated key. In the last case the literal is split after the byte
    // order mark because the letter a is a hex digit and would join the escape.
    const struct {
        const char* name;
        QByteArray text;
        QByteArray line;
        QByteArray expected;
    } cases[] = {
        {"no setting: first, then a blank line", "model = \"k\"\n", kAuto, kAuto + "\n\nmodel = \"k\"\n"},
        {"no setting, CRLF file", "a = 1\r\n[t]\r\n", kAuto, kAuto + "\r\n\r\na = 1\r\n[t]\r\n"},
        {"empty", "", kAuto, kAuto + "\n"},
        {"white space only", " \n\t\n", kManual, kManual + "\n"},
        {"white space only, CRLF", "\r\n\r\n", kManual, kManual + "\r\n"},
        {"setting with a comment, then a table", "default_yolo = true # mine\r\n[hooks]\r\nx = 1", kManual,
         kManual + "\r\n[hooks]\r\nx = 1"},
        {"every top-level setting; none in a table",
         "default_yolo = true\ndefault_yolo=false\n[t]\ndefault_yolo = true\n", kManual,
         kManual + "\n" + kManual + "\n[t]\ndefault_yolo = true\n"},
        {"commented out or a longer key is no setting", "# default_yolo = true\ndefault_yolox = 1\n", kAuto,
         kAuto + "\n\n# default_yolo = true\ndefault_yolox = 1\n"},
        {"inside a string or a table only: insert at the top", installed, kAuto, kAuto + "\n\n" + installed},
        {"byte order mark stays first", "\xEF\xBB\xBF" "a = 1\n", kAuto, "\xEF\xBB\xBF" + kAuto + "\n\na = 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QByteArray::fromStdString(KimiConfigLeverSync::replaceOrInsertDefaultYolo(c.text.toStdString(), c.line.toStdString())), c.expected);
    }
}

TEST(TomlEdit, KimiDefaultYoloValueSnippet)
{
    // The snippet is cut at 32 characters: an opening quote and 31 of the 40 letters, with the
    // closing quote lost. A setting without a value is passed over in favour of a later one, and
    // comments after the value are left out.
    const struct {
        QByteArray text;
        std::optional<QString> value;
    } cases[] = {
        {"default_yolo = true  # Qivlet: dial auto\n", QStringLiteral("true")},
        {"default_yolo = \"" + QByteArray(40, 'x') + "\"\n", QStringLiteral("\"") + QString(31, QLatin1Char('x'))},
        {"default_yolo =\ndefault_yolo = false\n", QStringLiteral("false")},
        {"default_yolo =\n", std::nullopt},
        {"s = \"\"\"\ndefault_yolo = true\n\"\"\"\n[t]\ndefault_yolo = true\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(HookQt::qt(KimiConfigDiagnostic::defaultYoloValue(c.text.toStdString())), c.value);
    }
}
