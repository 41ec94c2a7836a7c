#include "hook/HookRedaction.h"

#include <gtest/gtest.h>

TEST(HookRedaction, SecretLookingNamesLoseTheirValues)
{
    for (const char* name : {"OPENAI_API_KEY", "github_token", "ClientSecret", "PGPASSWORD", "HTTP_AUTHORIZATION",
                             "COOKIE_JAR", "AWS_CREDENTIALS", "CURSOR_SESSION_ID"}) {
        EXPECT_TRUE(HookRedaction::isSecretName(name)) << name;
        EXPECT_EQ(HookRedaction::environmentValue(name, "abc"), "[REDACTED]")
            << name;
    }
    for (const char* name : {"TERM", "CURSOR_TRACE_ID", "VSCODE_PID", "PATH"})
        EXPECT_FALSE(HookRedaction::isSecretName(name)) << name;
    EXPECT_EQ(HookRedaction::environmentValue("TERM", "xterm-256color"), "xterm-256color");
    EXPECT_EQ(HookRedaction::environmentValue("EXTRA_HEADER", "Bearer abc.def"), "Bearer [REDACTED]");
}

TEST(HookRedaction, CommandsKeepTheirShapeButNotTheirSecrets)
{
    const struct {
        const char* command;
        const char* logged;
    } cases[] = {
        {"ls -la /tmp && git status", "ls -la /tmp && git status"},
        {"OPENAI_API_KEY=sk-abc123 npm test", "OPENAI_API_KEY=[REDACTED] npm test"},
        {"export GH_TOKEN='ghp 1'; gh pr list", "export GH_TOKEN=[REDACTED]; gh pr list"},
        {"PGPASSWORD=\"p w\" psql -h db", "PGPASSWORD=[REDACTED] psql -h db"},
        {"mysql --password=hunter2 -u root", "mysql --password=[REDACTED] -u root"},
        {"tool --api-key sk-live-9 --verbose", "tool --api-key [REDACTED] --verbose"},
        {"tool --token \"a b\" run", "tool --token [REDACTED] run"},
        {"tool --no-auth --dry-run", "tool --no-auth --dry-run"},
        {"curl -H \"Authorization: Bearer abc.def\" https://x.io", "curl -H \"Authorization: [REDACTED]\" https://x.io"},
        {"curl -H 'authorization: token xyz' x", "curl -H 'authorization: [REDACTED]' x"},
        {"http x.io bearer eyJhbGciOi.x.y", "http x.io bearer [REDACTED]"},
        {"git clone https://me:ghp_secret@github.example/r.git", "git clone https://me:[REDACTED]@github.example/r.git"},
        {"echo '{\"api_key\": \"k-1\", \"name\": \"n\"}'", "echo '{\"api_key\": \"[REDACTED]\", \"name\": \"n\"}'"},
        {"KEYBOARD_LAYOUT=us make", "KEYBOARD_LAYOUT=[REDACTED] make"},  // over-cautious by design
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HookRedaction::command(c.command), c.logged) << c.command;
        // Redacting twice changes nothing.
        EXPECT_EQ(HookRedaction::command(c.logged), c.logged) << c.logged;
    }
}
