/*
 * Takes a plug-in manifest from JSON text to a launchable program: the static rules, decoding, the
 * round trip back to JSON, loading from a folder, building the environment and finding the
 * executable. Several tests begin with one valid manifest and change a few fields, so that an
 * error text points to a single rule. The manifest's directory ties the later steps together: it
 * is what ${pluginDir} expands to and what relative commands are resolved against. The launch test
 * therefore works on real files in a temporary folder, because the lookup depends on file type and
 * execute permission.
 */
#include "plugins/PluginManifest.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Passes validate() as it stands. The directory is left unset, so a test that expands ${pluginDir}
// or looks for the executable has to set it first.
PluginManifest valid()
{
    PluginManifest m;
    m.id = QStringLiteral("demo.echo");
    m.name = QStringLiteral("Echo");
    m.version = QStringLiteral("1.2.0");
    m.entrypoint.command = QStringLiteral("sh");
    m.permissions = {QStringLiteral("host/log"), QStringLiteral("host/getInfo")};
    return m;
}

// Turns both outcomes into a string that one EXPECT_EQ can compare: a null QString when validate()
// accepts the manifest, else the error text. Another type of exception is not caught and fails the
// test.
QString validateText(const PluginManifest& m)
{
    try {
        m.validate();
        return {};
    } catch (const PluginManifestError& error) {
        return error.description();
    }
}

// ASSERT_TRUE leaves only this helper, so after a failed open the calling test still goes on, with
// a fatal failure recorded. Without a `permissions` argument the file keeps the mode it was
// created with.
void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

// The execute bit is what separates the runnable files from "plain", which is written without it
// and has to be refused.
const QFile::Permissions kExec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

}  // namespace

// "id and name broken" holds two faults at once and expects the id text, which pins the order: the
// id is checked before the name. The length limits are tested on both sides, 2 and 129 characters
// failing and 128 passing. Whether a host method exists is not a static rule, so host/zeta passes
// on its prefix.
TEST(PluginManifestTest, StaticRulesInOrderWithTheirTexts)
{
    // `change` edits a valid manifest in place; an empty `expected` means that the result must
    // still validate.
    struct Case {
        const char* what;
        std::function<void(PluginManifest&)> change;
        QString expected;
    };
    const QString badId = QStringLiteral("Invalid plugin manifest: id must be 3-128 reverse-DNS-safe characters");
    const QString badVersion = QStringLiteral("Invalid plugin manifest: version must be semantic versioning compatible");
    // "abc\n" guards against a pattern that ends in a bare $, which in Perl-style expressions also
    // matches just before a final line feed and would let the id through.
    const Case cases[] = {
        {"valid", [](PluginManifest&) {}, {}},
        {"id of two", [](PluginManifest& m) { m.id = "ab"; }, badId},
        {"id with leading dot", [](PluginManifest& m) { m.id = ".abc"; }, badId},
        {"id of 129", [](PluginManifest& m) { m.id = QString(129, 'a'); }, badId},
        {"id of 128", [](PluginManifest& m) { m.id = QString(128, 'a'); }, {}},
        {"id mixing", [](PluginManifest& m) { m.id = "a1.b_c-d"; }, {}},
        {"id with line feed", [](PluginManifest& m) { m.id = "abc\n"; }, badId},
        {"id and name broken", [](PluginManifest& m) { m.id = "x"; m.name = " "; }, badId},
        {"name of spaces", [](PluginManifest& m) { m.name = " \t\n "; }, "Invalid plugin manifest: name must not be empty"},
        {"name padded", [](PluginManifest& m) { m.name = "  Echo  "; }, {}},
        {"version 1.2", [](PluginManifest& m) { m.version = "1.2"; }, badVersion},
        {"version v1.2.3", [](PluginManifest& m) { m.version = "v1.2.3"; }, badVersion},
        {"prerelease", [](PluginManifest& m) { m.version = "1.2.3-beta.1"; }, {}},
        {"build", [](PluginManifest& m) { m.version = "1.2.3+build.7"; }, {}},
        {"api 2", [](PluginManifest& m) { m.apiVersion = 2; }, "Plugin requires API v2, but this host supports v1"},
        {"api 0", [](PluginManifest& m) { m.apiVersion = 0; }, "Plugin requires API v0, but this host supports v1"},
        {"blank command", [](PluginManifest& m) { m.entrypoint.command = "  "; }, "Invalid plugin manifest: entrypoint.command must not be empty"},
        {"duplicate permission", [](PluginManifest& m) { m.permissions = {"host/log", "host/log"}; }, "Invalid plugin manifest: permissions must not contain duplicates"},
        {"foreign permission", [](PluginManifest& m) { m.permissions = {"fs/read"}; }, "Invalid plugin manifest: permissions may only contain host/* methods"},
        {"unknown host method", [](PluginManifest& m) { m.permissions = {"host/zeta"}; }, {}},
    };
    for (const Case& c : cases) {
        // A new manifest for each case, so that one case's change cannot hide or cause the error
        // of the next.
        PluginManifest m = valid();
        c.change(m);
        EXPECT_EQ(validateText(m), c.expected) << c.what;
    }
}

TEST(PluginManifestTest, DecodesRequiredAndOptionalKeys)
{
    // A missing apiVersion becomes 1, and null for env or permissions counts as not given. Keys
    // the manifest does not use, here description and author, are passed over whatever their type.
    const PluginManifest m = PluginManifest::decode(
        R"({"id":"a.b.c","name":"N","version":"1.0.0","entrypoint":{"command":"node","args":[],"env":null},
            "permissions":null,"description":"ignored","author":{"x":1}})",
        "/p/plugin.json");
    EXPECT_EQ(m.apiVersion, 1);
    EXPECT_TRUE(m.permissions.isEmpty());
    EXPECT_FALSE(m.entrypoint.env.has_value());
    EXPECT_EQ(m.directory, "/");

    // One fault per text: args missing, entrypoint missing, a numeric id, a fractional apiVersion,
    // a number among the arguments, a number as environment value, an array at the top, and JSON
    // cut short. So args must be present even when empty, while env and permissions may be left
    // out.
    const char* broken[] = {
        R"({"id":"a.b.c","name":"N","version":"1.0.0","entrypoint":{"command":"node"}})",
        R"({"id":"a.b.c","name":"N","version":"1.0.0"})",
        R"({"id":1,"name":"N","version":"1.0.0","entrypoint":{"command":"node","args":[]}})",
        R"({"id":"a.b.c","name":"N","version":"1.0.0","apiVersion":1.5,"entrypoint":{"command":"node","args":[]}})",
        R"({"id":"a.b.c","name":"N","version":"1.0.0","entrypoint":{"command":"node","args":[1]}})",
        R"({"id":"a.b.c","name":"N","version":"1.0.0","entrypoint":{"command":"node","args":[],"env":{"A":2}}})",
        R"([1])",
        R"({"id":)",
    };
    for (const char* text : broken) {
        try {
            PluginManifest::decode(text, "/p/plugin.json");
            // Reached when decode() accepts the text; without this line a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << text;
        } catch (const PluginManifestError& error) {
            // Errors in the shape of the JSON have a kind of their own and name the file in their
            // text, unlike the rule violations that validate() reports.
            EXPECT_EQ(error.kind(), PluginManifestError::Case::Decode) << text;
            EXPECT_TRUE(error.description().startsWith("Invalid plugin manifest at /p/plugin.json: ")) << text;
        }
    }
}

TEST(PluginManifestTest, JsonFormRoundTripsWithoutTheFolder)
{
    PluginManifest m = valid();
    // The placeholder has to come back unexpanded, so that the written manifest stays valid when
    // the folder moves.
    m.entrypoint.args = {"${pluginDir}/main.js"};
    m.entrypoint.env = PluginManifest::Environment{{"A", "b"}};
    m.directory = "/somewhere";
    const QByteArray bytes = QJsonDocument(m.toJson()).toJson();
    EXPECT_FALSE(bytes.contains("somewhere"));
    PluginManifest back = PluginManifest::decode(bytes, "x");
    // The JSON does not carry the folder, so it is copied over by hand; the comparison then rests
    // on the fields that were written and read.
    back.directory = m.directory;
    EXPECT_EQ(back, m);
    // An unset environment is left out of the JSON altogether, not written as null.
    m.entrypoint.env.reset();
    EXPECT_FALSE(m.toJson().value("entrypoint").toObject().contains("env"));
}

TEST(PluginManifestTest, LoadReportsMissingUnreadableAndInvalidFiles)
{
    // One folder passes through three states in turn: no manifest, one that decodes but breaks a
    // rule (the id "x" is too short), and a valid one. The second write replaces the first file.
    QTemporaryDir dir;
    try {
        PluginManifest::load(dir.path());
        ADD_FAILURE();
    } catch (const PluginManifestError& error) {
        EXPECT_EQ(error.description(), "Plugin manifest not found: " + dir.path() + "/plugin.json");
    }
    writeFile(dir.filePath("plugin.json"), R"({"id":"x","name":"N","version":"1.0.0","entrypoint":{"command":"a","args":[]}})");
    try {
        PluginManifest::load(dir.path());
        ADD_FAILURE();
    } catch (const PluginManifestError& error) {
        EXPECT_EQ(error.kind(), PluginManifestError::Case::Invalid);  // validation is not wrapped
    }
    writeFile(dir.filePath("plugin.json"), R"({"id":"xyz","name":"N","version":"1.0.0","entrypoint":{"command":"a","args":[]}})");
    EXPECT_EQ(PluginManifest::load(dir.path()).directory, dir.path());
}

TEST(PluginManifestTest, EnvironmentBuildsPathAndSubstitutesValues)
{
    PluginManifest m = valid();
    m.directory = "/tmp/plugins/demo";
    // Substitution covers each occurrence within a value but leaves keys alone.
    // "${pluginDir}/d${pluginDir}" becomes "/tmp/plugins/demo/d/tmp/plugins/demo", while the
    // variable named "${pluginDir}" keeps its name.
    m.entrypoint.env = PluginManifest::Environment{{"DEMO_HOME", "${pluginDir}/d${pluginDir}"}, {"${pluginDir}", "k"}};
    const QString fixed = "/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin";
    // The fixed folders come first and the host's PATH adds what is new. Of
    // "/usr/bin::/usr/bin:/custom", both /usr/bin entries are already there and the empty one is
    // dropped, which leaves /custom to append.
    auto env = m.resolvedEnvironment({{"PATH", "/usr/bin::/usr/bin:/custom"}, {"HOME", "/h"}});
    EXPECT_EQ(env.value("PATH"), fixed + ":/custom");
    EXPECT_EQ(env.value("HOME"), "/h");
    EXPECT_EQ(env.value("DEMO_HOME"), "/tmp/plugins/demo/d/tmp/plugins/demo");
    EXPECT_EQ(env.value("${pluginDir}"), "k");
    EXPECT_EQ(m.resolvedEnvironment({}).value("PATH"), fixed);
    // A PATH in the manifest replaces the built one completely: neither the fixed folders nor the
    // host's /x remain.
    m.entrypoint.env = PluginManifest::Environment{{"PATH", "/only"}};
    EXPECT_EQ(m.resolvedEnvironment({{"PATH", "/x"}}).value("PATH"), "/only");
}

TEST(PluginManifestTest, RuntimeCheckAndLaunchResolveTheSameFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("bin");
    QDir(dir.path()).mkpath("tools");
    writeFile(dir.filePath("bin/run"), "#!/bin/sh\n", kExec);
    writeFile(dir.filePath("tools/tool"), "#!/bin/sh\n", kExec);
    writeFile(dir.filePath("plain"), "x", QFile::ReadOwner | QFile::WriteOwner);

    PluginManifest m = valid();
    m.directory = dir.path();
    m.entrypoint.args = {"${pluginDir}/main.js", "--flag"};

    struct Case {
        QString command;
        QString pathVariable;
        QString executable;  // empty: the check fails with `error`
        QString error;
    };
    const QString hint = " (install it or use an absolute executable path)";
    // An absolute command that fails is reported by its path, a bare name by that name plus the
    // hint. The last row needs a machine with sh in /usr/bin and in none of the folders searched
    // before it.
    const Case cases[] = {
        {"${pluginDir}/bin/run", "", dir.filePath("bin/run"), {}},
        {"bin/run", "", dir.filePath("bin/run"), {}},  // against the folder, not the host's working directory
        {"./bin/run", "", dir.filePath("bin/run"), {}},
        {dir.filePath("plain"), "", {}, dir.filePath("plain")},
        {dir.filePath("tools"), "", {}, dir.filePath("tools")},  // a folder is not a program
        {"tool", dir.filePath("tools"), dir.filePath("tools/tool"), {}},
        {"tool", "tools", dir.filePath("tools/tool"), {}},  // relative PATH entries too
        {"tool", "", {}, "tool" + hint},
        {"sh", "", "/usr/bin/sh", {}},
    };
    for (const Case& c : cases) {
        m.entrypoint.command = c.command;
        if (c.pathVariable.isEmpty())
            m.entrypoint.env.reset();
        else
            m.entrypoint.env = PluginManifest::Environment{{"PATH", c.pathVariable}};
        try {
            // Both calls share one catch, so a row with an expected executable passes only if the
            // launch lookup and the runtime check accept the command alike.
            const ResolvedEntrypoint resolved = m.resolvedEntrypoint({{"PATH", "/usr/bin:/bin"}});
            m.validateRuntime({{"PATH", "/usr/bin:/bin"}});
            EXPECT_EQ(resolved.executable, c.executable) << c.command.toStdString();
            EXPECT_EQ(resolved.arguments, QStringList({dir.path() + "/main.js", "--flag"}));
            EXPECT_EQ(resolved.workingDirectory, dir.path());
        } catch (const PluginManifestError& error) {
            EXPECT_TRUE(c.executable.isEmpty()) << c.command.toStdString() << ": " << error.what();
            EXPECT_EQ(error.description(), "Plugin runtime is unavailable: " + c.error);
        }
    }
    // Written out here because an empty pathVariable in the table means "no PATH of its own". A
    // PATH set to the empty string still replaces the built one, so even sh is not found.
    m.entrypoint.command = "sh";
    m.entrypoint.env = PluginManifest::Environment{{"PATH", ""}};
    EXPECT_THROW(m.validateRuntime({{"PATH", "/usr/bin"}}), PluginManifestError);
}
