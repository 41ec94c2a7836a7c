/*
 * Covers the four key pad slots kept as one JSON document: how it is decoded, repaired, edited and
 * announced. Decoding is all or nothing, so one unusable slot makes the whole document read as the
 * factory set. A document that decodes is then repaired slot by slot, on reading without touching
 * the store and on writing before it is saved. The helpers store and fetch the raw document past
 * the settings code, so tests can plant broken data and compare what was really saved.
 */
#include "island/NimboBarKeyPadSettings.h"

#include "RecordedNotifications.h"
#include "foundation/UserDefaults.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace K = NimboBarKeyPadSettings;

namespace {

using Role = NimboBarKeyPadRole;
using Slot = NimboBarKeyPadSlot;

const QString kKeyPadKey = QStringLiteral("nimbobar.island.keyPadSettings");
// A key pad change posts its own notification first and the general appearance one second;
// comparing whole lists checks the order as well.
const QStringList kBoth{QStringLiteral("nimbobar.island.keyPadSettingsDidChange"),
                        QStringLiteral("nimbobar.island.appearanceDidChange")};

UserDefaults& keyPadDefaults() { return UserDefaults::standard(); }

// Stores bytes rather than text, because the reader accepts the document only as data.
void storeDocument(const QJsonArray& array) { keyPadDefaults().setData(kKeyPadKey, QJsonDocument(array).toJson(QJsonDocument::Compact)); }

// The factory set in stored form. Tests start from it and alter one detail, so that detail alone
// explains the result.
QJsonArray factoryDocument()
{
    QJsonArray array;
    for (const Slot& slot : K::defaultSlots())
        array.append(slot.toJson());
    return array;
}

// With nothing stored this gives an empty array, so a missing document shows up as a failed
// comparison.
QJsonArray storedDocument() { return QJsonDocument::fromJson(keyPadDefaults().data(kKeyPadKey).value_or(QByteArray())).array(); }

}  // namespace

TEST(NimboBarKeyPadSettings, FactorySet)
{
    // Written out in full instead of being derived, so a change to any factory value has to be
    // made here too.
    const QList<Slot> expected{
        {"key1", Role::voice, "Voice", "mic", "#BF59F2", true},
        {"key2", Role::approve, "Approve", "checkmark.circle.fill", "#42E86B", true},
        {"key3", Role::reject, "Reject", "xmark.circle.fill", "#FF7359", true},
        {"key4", Role::submit, "Submit", "return", "#56C2FF", true},
    };
    EXPECT_EQ(K::defaultSlots(), expected);
    // The stored form: six members each, compact.
    EXPECT_EQ(expected[1].toJson(),
              QJsonDocument::fromJson(R"({"id":"key2","role":"approve","title":"Approve","systemImage":"checkmark.circle.fill","tintHex":"#42E86B","isEnabled":true})").object());
}

// There is no partial recovery: a wrong count, a missing member, a wrong type or an unknown role
// anywhere discards all four slots.
TEST(NimboBarKeyPadSettings, UnreadableDocumentsReadAsTheFactorySet)
{
    TempHome home;
    EXPECT_EQ(K::keyPadSlots(), K::defaultSlots());

    const auto without = [](const char* member) {
        QJsonArray array = factoryDocument();
        QJsonObject slot = array[1].toObject();
        slot.remove(QLatin1String(member));
        // toObject() returned a copy, so the altered slot has to be put back into the array.
        array[1] = slot;
        return array;
    };
    const auto with = [](const char* member, const QJsonValue& value) {
        QJsonArray array = factoryDocument();
        QJsonObject slot = array[2].toObject();
        slot.insert(QLatin1String(member), value);
        array[2] = slot;
        return array;
    };
    // The set must have exactly four entries. Both variants contain only well-formed slots, so the
    // count alone is what rejects them.
    QJsonArray three = factoryDocument();
    three.removeLast();
    QJsonArray five = factoryDocument();
    five.append(five[0]);
    const struct {
        const char* label;
        QJsonArray document;
    } cases[] = {
        {"three", three},
        {"five", five},
        {"no isEnabled", without("isEnabled")},
        {"no tintHex", without("tintHex")},
        {"unknown role", with("role", QStringLiteral("mute"))},
        {"role in capitals", with("role", QStringLiteral("Voice"))},
        {"enabled as a number", with("isEnabled", 1)},
        {"title as null", with("title", QJsonValue::Null)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        storeDocument(c.document);
        EXPECT_EQ(K::keyPadSlots(), K::defaultSlots());
    }
    const struct {
        const char* label;
        QByteArray data;
    } raw[] = {{"not JSON", "[{"}, {"an object", "{}"}, {"an entry that is no object", "[1,2,3,4]"}};
    for (const auto& c : raw) {
        SCOPED_TRACE(c.label);
        keyPadDefaults().setData(kKeyPadKey, c.data);
        EXPECT_EQ(K::keyPadSlots(), K::defaultSlots());
    }
    // The same valid document stored as a string is not read, which shows that the stored type
    // matters as well as the content.
    keyPadDefaults().setString(kKeyPadKey, QString::fromLatin1(QJsonDocument(factoryDocument()).toJson()));  // text, not data
    EXPECT_EQ(K::keyPadSlots(), K::defaultSlots());

    // Extra members are ignored.
    QJsonArray extra = with("glow", true);
    // The first slot is replaced by one with another id, title and image, and it comes back as
    // stored. Ids need not be those of the factory set.
    extra[0] = QJsonObject{{"id", "a"}, {"role", "submit"}, {"title", "Go"}, {"systemImage", "bolt"}, {"tintHex", "#000000"}, {"isEnabled", true}};
    storeDocument(extra);
    EXPECT_EQ(K::keyPadSlots()[0], (Slot{"a", Role::submit, "Go", "bolt", "#000000", true}));
}

// Four voice keys, all hidden, bring several repairs together. The first keeps the voice role and
// the others return to the factory role of their position. A blank title or empty image is filled
// in from that role, and one key is shown again.
TEST(NimboBarKeyPadSettings, ReadingRepairsWithoutWritingBack)
{
    TempHome home;
    const QList<Slot> stored{
        {"key1", Role::voice, "Talk", "mic", "#BF59F2", false},
        {"key2", Role::voice, " \t\n", "", "not a colour", false},
        {"key3", Role::voice, "Voice", "", "#FF7359", false},
        {"key4", Role::voice, "  Send ", "paperplane", "#56C2FF", false},
    };
    QJsonArray array;
    for (const Slot& slot : stored)
        array.append(slot.toJson());
    storeDocument(array);
    // Kept to prove that reading leaves the stored bytes as they were.
    const QByteArray before = *keyPadDefaults().data(kKeyPadKey);

    const QList<Slot> expected{
        {"key1", Role::voice, "Talk", "mic", "#BF59F2", true},  // none shown: the first is
        {"key2", Role::approve, "Approve", "checkmark.circle.fill", "not a colour", false},
        {"key3", Role::reject, "Voice", "xmark.circle.fill", "#FF7359", false},  // title kept
        {"key4", Role::submit, "  Send ", "paperplane", "#56C2FF", false},  // untrimmed
    };
    EXPECT_EQ(K::keyPadSlots(), expected);
    EXPECT_EQ(K::visibleSlots(), QList<Slot>{expected[0]});
    EXPECT_EQ(*keyPadDefaults().data(kKeyPadKey), before);
    // A tint that is no colour draws in the role's default.
    EXPECT_EQ(expected[1].tintColor(), QColor(0x42, 0xE8, 0x6B));
    // A readable tint is used as it is: #BF59F2 splits into BF, 59 and F2.
    EXPECT_EQ(expected[0].tintColor(), QColor(0xBF, 0x59, 0xF2));

    // Writing stores the repaired list, and posts both notifications in order.
    RecordedNotifications posted;
    K::setKeyPadSlots(stored);
    EXPECT_EQ(posted.take(), kBoth);
    QList<Slot> reread;
    // The optional is dereferenced unchecked, which relies on the setter having stored four
    // decodable slots.
    for (const QJsonValue& value : storedDocument())
        reread.append(*Slot::fromJson(value.toObject()));
    EXPECT_EQ(reread, expected);

    // Three slots cannot be repaired into four, so the factory set is stored in their place, and
    // the change is still announced.
    K::setKeyPadSlots(stored.mid(0, 3));
    EXPECT_EQ(posted.take(), kBoth);
    EXPECT_EQ(storedDocument(), factoryDocument());
}

// One store is edited step by step, and each part starts from the slots the previous part left.
TEST(NimboBarKeyPadSettings, UpdateSlot)
{
    TempHome home;
    RecordedNotifications posted;

    // A voice key at key3 takes the role from key1, whose "Voice" title follows.
    Slot key3 = K::defaultSlots()[2];
    key3.role = Role::voice;
    key3.title = QStringLiteral("Dictate");
    K::updateSlot(key3);
    EXPECT_EQ(posted.take(), kBoth);
    QList<Slot> caps = K::keyPadSlots();
    // The factory role of key1 is voice itself, so it cannot fall back to that and becomes submit,
    // even though key4 already has that role. Role and title change, while image and tint stay.
    EXPECT_EQ(caps[0], (Slot{"key1", Role::submit, "Submit", "mic", "#BF59F2", true}));
    EXPECT_EQ(caps[2], key3);

    // The voice role moves on to key2: key3, not titled "Voice", keeps its title.
    Slot key2 = caps[1];
    key2.role = Role::voice;
    K::updateSlot(key2);
    caps = K::keyPadSlots();
    EXPECT_EQ(caps[1].role, Role::voice);
    // key3 does return to its factory role, reject, because that role is not voice.
    EXPECT_EQ(caps[2], (Slot{"key3", Role::reject, "Dictate", "xmark.circle.fill", "#FF7359", true}));
    posted.take();

    // Hiding every key: the last one hidden stays shown.
    for (int i = 0; i < 4; ++i) {
        // Fetched again on every pass, since the previous update has changed the stored list.
        Slot slot = K::keyPadSlots()[i];
        slot.isEnabled = false;
        K::updateSlot(slot);
    }
    caps = K::keyPadSlots();
    EXPECT_FALSE(caps[0].isEnabled || caps[1].isEnabled || caps[2].isEnabled);
    // When the last visible key is hidden, that same key stays shown. This differs from reading a
    // document with none shown, where the first key is switched on.
    EXPECT_TRUE(caps[3].isEnabled);
    EXPECT_EQ(K::visibleSlots(), QList<Slot>{caps[3]});
    posted.take();

    // No slot with that id: nothing stored, nothing posted.
    const QByteArray before = *keyPadDefaults().data(kKeyPadKey);
    // The copy differs from key1 in being enabled as well as in its id, so an update matched by
    // position would change the stored bytes.
    Slot stranger = caps[0];
    stranger.id = QStringLiteral("key5");
    stranger.isEnabled = true;
    K::updateSlot(stranger);
    EXPECT_TRUE(posted.take().isEmpty());
    EXPECT_EQ(*keyPadDefaults().data(kKeyPadKey), before);

    K::resetToDefaults();
    EXPECT_EQ(posted.take(), kBoth);
    EXPECT_EQ(K::keyPadSlots(), K::defaultSlots());
}

// Surrounding whitespace and one leading # are dropped, and exactly six characters must remain
// that read as a hexadecimal number. "+56C2F" has six and reads as 0x056C2F, giving 05, 6C and 2F.
// A minus sign, an inner plus, an 0x prefix or a second # is refused.
TEST(NimboBarKeyPadSettings, ColourFromHex)
{
    const QColor blue(0x56, 0xC2, 0xFF);
    const struct {
        const char* text;
        std::optional<QColor> color;
    } cases[] = {
        {"#56C2FF", blue},
        {"56c2ff", blue},
        {" #56C2FF\n", blue},
        {"#000000", QColor(0, 0, 0)},
        {"+56C2F", QColor(0x05, 0x6C, 0x2F)},  // the value reading's leading plus
        {"#FFF", std::nullopt},
        {"#56C2FF0", std::nullopt},
        {"#56C2FG", std::nullopt},
        {"0x56C2", std::nullopt},
        {"##56C2FF", std::nullopt},
        {"#56 2FF", std::nullopt},
        {"-56C2F", std::nullopt},
        {"5+6C2F", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto color = K::colorFromHex(QString::fromLatin1(c.text));
        EXPECT_EQ(color, c.color) << c.text;
        if (color) {
            // An accepted colour is fully opaque and in RGB form, since the text carries no alpha.
            EXPECT_EQ(color->alpha(), 255);
            EXPECT_EQ(color->spec(), QColor::Rgb);
        }
    }
}
