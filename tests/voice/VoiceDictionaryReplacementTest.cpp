/*
 * Checks the replacement of dictionary phrases in a transcript. Enabled entries are applied one
 * after another over the whole text, longest phrase first, with length counted in characters as
 * the user sees them.
 */
#include "voice/VoiceDictionaryReplacement.h"

#include <gtest/gtest.h>

namespace {

VoiceDictionaryEntry rule(const QString& phrase, const QString& replacement, bool enabled = true)
{
    return {QUuid::createUuid(), phrase, replacement, enabled};
}

}  // namespace

TEST(VoiceDictionaryReplacementTest, AppliesEnabledEntriesLongestFirst)
{
    const QString eAcute = QStringLiteral("\u00e9");
    const QString eCombining = QStringLiteral("e\u0301");
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // one character
    // In "abcab" the longer abc goes first and gives "Yab", then ab gives "YX". A later entry does
    // see what an earlier one wrote: cat becomes dog and then cow, but only if cat comes first in
    // the dictionary. Within one entry the search goes on after the replacement, so a to aa ends
    // at six letters.
    const struct {
        const char* name;
        QList<VoiceDictionaryEntry> dictionary;
        QString text;
        QString expected;
    } cases[] = {
        {"longer phrase first", {rule("ab", "X"), rule("abc", "Y")}, "abcab", "YX"},
        {"case-sensitive", {rule("Hello", "Hi")}, "hello Hello", "hello Hi"},
        {"equal lengths in dictionary order", {rule("cat", "dog"), rule("dog", "cow")}, "cat", "cow"},
        {"equal lengths, other order", {rule("dog", "cow"), rule("cat", "dog")}, "cat", "dog"},
        {"replacement not searched again", {rule("a", "aa")}, "aaa", "aaaaaa"},
        {"no overlap", {rule("aa", "b")}, "aaa", "ba"},
        {"disabled", {rule("a", "b", false)}, "a", "a"},
        {"empty phrase", {rule("", "x")}, "abc", "abc"},
        {"no entries", {}, "abc", "abc"},
        {"precomposed phrase, decomposed text", {rule(eAcute, "E")}, "caf" + eCombining, "cafE"},
        {"decomposed phrase, precomposed text", {rule(eCombining, "E")}, "caf" + eAcute, "cafE"},
        {"whole characters only", {rule("x", "y")}, "x\u0301x", "x\u0301y"},
        // Counted in code units, the emoji would go first and its "ab" become "Z".
        {"emoji counts as one character", {rule(family, "ab"), rule("ab", "Z")}, family, "ab"},
        {"Chinese", {rule("小米", "Xiaomi")}, "我用小米手机", "我用Xiaomi手机"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VoiceDictionaryReplacement::apply(c.text, c.dictionary), c.expected);
    }
}

// Counts a joined family emoji as 1 and an e with its combining accent as 1, which is the length
// that the ordering of phrases relies on.
TEST(VoiceDictionaryReplacementTest, CountsUserPerceivedCharacters)
{
    EXPECT_EQ(VoiceDictionaryReplacement::characterCount(QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467")), 1);
    EXPECT_EQ(VoiceDictionaryReplacement::characterCount(QStringLiteral("e\u0301a")), 2);
    EXPECT_EQ(VoiceDictionaryReplacement::characterCount(QString()), 0);
}
