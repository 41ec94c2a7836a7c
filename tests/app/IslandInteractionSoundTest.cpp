/*
 * Checks the island's click sound at three levels: the calls made to a recording system sound, the
 * stored mute switch, and the bytes of the built Bottle.wav. The first two tests write the switch
 * straight into UserDefaults and compare the recorded calls. The last one reads the wave file by
 * hand, then asks QtSystemSound for the same file by name.
 */
#include "InstalledSystemSound.h"

#include "app/island/NimboBarIslandSoundSettings.h"
#include "foundation/UserDefaults.h"
#include "media/QtSystemSound.h"
#include "platform/OnDemandSystemSound.h"
#include "support/BuiltProgram.h"

#include <QFile>
#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Lets the tests write the stored value directly, without going through the settings class they
// check.
const QString kSoundMutedKey = QString::fromLatin1(NimboBarIslandSoundSettings::soundMutedKey);

}  // namespace

TEST(IslandInteractionSound, PlaysBottleFromItsStartUnlessMutedAndBeepsWithoutIt)
{
    struct Case {
        const char* name;
        // Two levels of absence: nullopt writes nothing, while a QVariant of the wrong type is
        // written and has to be treated as if it weren't there.
        std::optional<QVariant> stored;  // none: the key is absent
        bool hasBottle;
        int calls;  // of playInteractionIfEnabled
        QStringList sounds;
    };
    // Stop comes before play even for the first sound, so playback restarts without asking whether
    // something is playing. The last case shows that muting silences the beep as well.
    const Case cases[] = {
        {"muted", QVariant(true), true, 1, {}},
        {"absent", std::nullopt, true, 1, {"stop Bottle", "play Bottle"}},
        {"not muted", QVariant(false), true, 1, {"stop Bottle", "play Bottle"}},
        {"a value that is no Boolean counts as absent", QVariant(QStringLiteral("yes")), true, 1,
         {"stop Bottle", "play Bottle"}},
        {"twice in a row: restarted, not overlapped", std::nullopt, true, 2,
         {"stop Bottle", "play Bottle", "stop Bottle", "play Bottle"}},
        {"no Bottle: the beep", std::nullopt, false, 1, {"beep"}},
        {"no Bottle and muted", QVariant(true), false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case: "absent" comes right after "muted" and expects sound, so
        // neither the stored true nor the recorded calls may carry over.
        InstalledSystemSound f;
        if (c.stored)
            UserDefaults::standard().setValue(kSoundMutedKey, *c.stored);
        if (!c.hasBottle)
            f.sound.available.clear();
        for (int i = 0; i < c.calls; ++i)
            NimboBarIslandSoundSettings::playInteractionIfEnabled();
        EXPECT_EQ(f.sound.calls, c.sounds);
    }
}

TEST(IslandInteractionSound, TheSingletonReadsWritesAndFollowsTheStoredSwitch)
{
    InstalledSystemSound f;
    NimboBarIslandSoundSettings settings;
    QSignalSpy changed(&settings, &NimboBarIslandSoundSettings::soundMutedChanged);
    EXPECT_FALSE(settings.soundMuted());

    UserDefaults::standard().setBool(kSoundMutedKey, true);  // written elsewhere
    // The signal has arrived without an event loop having run, so the change is reported during
    // the write itself.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(settings.soundMuted());
    settings.playInteraction();
    EXPECT_TRUE(f.sound.calls.isEmpty());

    // Written by property name, as QML does. Were the property not declared, Qt would just add a
    // dynamic one, and the stored value checked next would stay true.
    settings.setProperty("soundMuted", false);
    EXPECT_EQ(UserDefaults::standard().boolValue(kSoundMutedKey), false);
    // One more, not two: the setter and the store's own change notice together give a single
    // signal.
    EXPECT_EQ(changed.count(), 2);
    settings.playInteraction();
    EXPECT_EQ(f.sound.calls, (QStringList{"stop Bottle", "play Bottle"}));
}

TEST(IslandInteractionSound, TheBuiltBottleIsAShortCleanMonoWave)
{
    const QString folder = BuiltProgram::shareDir() + QStringLiteral("/sounds");
    QFile file(folder + QStringLiteral("/Bottle.wav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    const QByteArray bytes = file.readAll();
    // Has to end the test on a short file, because the readers below index into the bytes without
    // a bounds check.
    ASSERT_GT(bytes.size(), 44);
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    EXPECT_EQ(bytes.mid(0, 4), "RIFF");
    // The RIFF size leaves out its own 8-byte header.
    EXPECT_EQ(u32(4), quint32(bytes.size() - 8));
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u16(34), 16);
    // Finding it at 36 means a plain 16-byte format chunk: 12 + 8 + 16. The samples then start at
    // 44.
    EXPECT_EQ(bytes.mid(36, 4), "data");
    const quint32 dataBytes = u32(40);
    // Nothing may follow the samples. It also keeps the loops below inside the buffer.
    ASSERT_EQ(qsizetype(dataBytes), bytes.size() - 44);

    const int count = int(dataBytes / 2);
    const double seconds = double(count) / 44100;
    // At 44100 samples a second, the bounds are 6615 and 22050 samples.
    EXPECT_GT(seconds, 0.15);
    EXPECT_LT(seconds, 0.5);
    int peak = 0;
    const auto sample = [&](int i) { return int(qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * i)); };
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(sample(i)));
    // The limits come to 8191 and 29490.
    EXPECT_GT(peak, 32767 / 4);      // audible
    EXPECT_LT(peak, 32767 * 9 / 10);  // unclipped, with headroom
    // It ends in silence, so stopping it or its end never clicks.
    EXPECT_EQ(sample(count - 1), 0);
    // The last 44 samples are about a millisecond; they have to stay under 327.
    for (int i = count - 44; i < count; ++i)
        EXPECT_LT(std::abs(sample(i)), 32767 / 100) << i;

    // The Qt layer finds it there while there is an audio output, and no name leads
    // out of its folder.
    bool output = true;
    // The lambda reads output by reference, so changing it below alters the answer of this same
    // object.
    QtSystemSound sounds(folder, [&] { return output; });
    EXPECT_TRUE(sounds.contains(QStringLiteral("Bottle")));
    EXPECT_EQ(sounds.fileOf(QStringLiteral("Bottle")), file.fileName());
    // "../sounds/Bottle" would lead back to the real file, so it has to be refused for its form
    // and not because nothing is there.
    for (const char* name : {"Missing", "", "../sounds/Bottle", "sub/Bottle", ".Bottle", ".."})
        EXPECT_FALSE(sounds.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(sounds.fileOf(QStringLiteral("../Bottle")).isEmpty());
    output = false;
    EXPECT_FALSE(sounds.contains(QStringLiteral("Bottle")));
    EXPECT_EQ(OnDemandSystemSound().folder(), folder);
}
