/*
 * Plays scripted X11 key presses, releases and clock steps into ShortcutKeyCapture and checks the
 * binding, beeps and recording flag they leave. The table test builds its steps with script(), and
 * Field::run() parses that text and drives the capture. Time moves just when a step advances the
 * manual scheduler, so the 180 ms delay for a lone modifier is tested to the millisecond. The
 * second test drives a capture without a field to check the order of recording changes and the
 * timer of a destroyed capture.
 */
#include "foundation/ManualScheduler.h"
#include "studio/ShortcutKeyCapture.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// X11 key codes.
constexpr quint32 kShiftL = 50, kShiftR = 62, kCtrlL = 37, kCtrlR = 105, kAltL = 64, kSuperL = 133,
                  kSuperR = 134, kCapsLock = 66, kNumLock = 77, kA = 38, kReturn = 36, kEscapeCode = 9,
                  kMute = 121;

// A field holding Alt+Space, recording after a press on it.
struct Field {
    // Declared before the capture, which is built on it, so the scheduler outlives the capture and
    // can still drop its pending call.
    ManualScheduler scheduler;
    ShortcutKeyCapture capture{scheduler};
    // No row in the table records Alt+Space, so finding that label afterwards means that nothing
    // was captured.
    ShortcutBinding binding{{ShortcutModifier::option}, 0x2C};
    int beeps = 0;
    int captures = 0;

    // The callbacks hold this, so a Field has to stay where it was built.
    Field()
    {
        capture.onCapture = [this](const ShortcutBinding& b) {
            binding = b;
            ++captures;
        };
        capture.onBeep = [this] { ++beeps; };
        capture.setRecording(true);
    }

    // "p50 r50 t180 x": press, release, advance the clock by ms, the field loses the keyboard.
    void run(const char* script)
    {
        for (const QString& step : QString::fromLatin1(script).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // For "x" the rest is empty and toUInt() gives 0, which that step ignores.
            const quint32 n = step.mid(1).toUInt();
            switch (step.at(0).toLatin1()) {
            case 'p': capture.keyPressed(n); break;
            case 'r': capture.keyReleased(n); break;
            case 't': scheduler.advance(std::chrono::milliseconds(n)); break;
            case 'x': capture.releaseHeldModifiers(); break;
            // FAIL() returns from run(), so the rest of the script is dropped while the caller's
            // checks still run.
            default: FAIL() << step.toStdString();
            }
        }
    }
};

// Joins the steps with spaces: {'p', 50}, {'t', 180} becomes "p50 t180". An 'x' step is written
// without its number, so the 0 in {'x', 0} just fills the pair.
std::string script(std::initializer_list<std::pair<char, quint32>> steps)
{
    QStringList parts;
    for (const auto& [kind, n] : steps)
        parts << QLatin1Char(kind) + (kind == 'x' ? QString() : QString::number(n));
    return parts.join(QLatin1Char(' ')).toStdString();
}

}  // namespace

TEST(ShortcutKeyCapture, Recording)
{
    struct Case {
        const char* what;
        std::string steps;
        const char* label;  // the binding afterwards
        int beeps;
        // True also where a modifier is released after a key ended the recording: in p50 t100 p38
        // r38 r50, A turns it off and releasing Shift turns it on again.
        bool recording;
    };
    const Case cases[] = {
        {"Return", script({{'p', kReturn}, {'r', kReturn}}), "Enter", 0, false},
        {"Shift then A within the delay",
         script({{'p', kShiftL}, {'t', 100}, {'p', kA}, {'r', kA}, {'r', kShiftL}, {'t', 500}}), "Shift+A", 0, true},
        {"Shift alone for the delay", script({{'p', kShiftL}, {'t', 180}}), "Left Shift", 0, false},
        {"Shift released sooner", script({{'p', kShiftL}, {'t', 179}, {'r', kShiftL}, {'t', 1000}}), "Alt+Space", 0,
         true},
        {"Right Shift alone", script({{'p', kShiftR}, {'t', 180}}), "Right Shift", 0, false},
        {"command held, Shift pressed and released",
         script({{'p', kSuperL}, {'t', 100}, {'p', kShiftL}, {'r', kShiftL}, {'t', 180}}), "Left Shift", 0, false},
        {"Caps Lock on: releasing command keeps Super+A",
         script({{'p', kCapsLock}, {'r', kCapsLock}, {'p', kSuperL}, {'p', kA}, {'r', kA}, {'r', kSuperL},
                 {'t', 1000}}),
         "Super+A", 0, true},
        {"Caps Lock held: releasing command keeps Super+A",
         script({{'p', kCapsLock}, {'p', kSuperL}, {'p', kA}, {'r', kSuperL}, {'t', 1000}}), "Super+A", 0, true},
        {"Num Lock on: releasing control keeps Ctrl+A",
         script({{'p', kNumLock}, {'r', kNumLock}, {'p', kCtrlL}, {'p', kA}, {'r', kCtrlL}, {'t', 1000}}), "Ctrl+A", 0,
         true},
        {"Caps Lock alone for the delay", script({{'p', kCapsLock}, {'t', 180}}), "CapsLock", 0, false},
        {"Num Lock alone: no usage", script({{'p', kNumLock}, {'t', 180}}), "Alt+Space", 1, false},
        {"key without usage", script({{'p', kMute}}), "Alt+Space", 1, false},
        {"key without usage cancels a pending modifier", script({{'p', kShiftL}, {'p', kMute}, {'t', 1000}}),
         "Alt+Space", 1, false},
        {"right-hand control and command", script({{'p', kCtrlR}, {'p', kSuperR}, {'p', kA}}), "Ctrl+Super+A", 0, false},
        {"every modifier", script({{'p', kSuperL}, {'p', kShiftL}, {'p', kAltL}, {'p', kCtrlL}, {'p', kEscapeCode}}),
         "Ctrl+Alt+Shift+Super+Escape", 0, false},
        {"one of two shifts released: shift still held",
         script({{'p', kShiftL}, {'p', kShiftR}, {'r', kShiftR}, {'p', kA}}), "Shift+A", 0, false},
        {"a repeating modifier does not restart the delay",
         script({{'p', kShiftL}, {'t', 100}, {'p', kShiftL}, {'t', 50}, {'p', kShiftL}, {'t', 30}}), "Left Shift",
         0, false},
        {"a second press replaces the combination",
         script({{'p', kShiftL}, {'p', kA}, {'r', kA}, {'r', kShiftL}, {'p', kReturn}}), "Enter", 0, false},
        {"keyboard lost while command held", script({{'p', kSuperL}, {'x', 0}, {'t', 1000}, {'p', kA}}), "A", 0,
         false},
    };
    for (const Case& c : cases) {
        // A new field for each row keeps held modifiers, lock keys and a recorded binding out of
        // the next one.
        Field field;
        field.run(c.steps.c_str());
        EXPECT_EQ(field.binding.displayLabel().toStdString(), c.label) << c.what;
        EXPECT_EQ(field.beeps, c.beeps) << c.what;
        EXPECT_EQ(field.capture.isRecording(), c.recording) << c.what;
        // Catches a delay left running: in the row for right-hand control and command no time
        // passes, so A itself has to cancel the modifiers' delay.
        EXPECT_EQ(field.scheduler.pendingCount(), 0u) << c.what;
    }
}

TEST(ShortcutKeyCapture, RecordingState)
{
    ManualScheduler scheduler;
    ShortcutKeyCapture capture(scheduler);
    QList<bool> changes;
    capture.onRecordingChanged = [&](bool recording) { changes.append(recording); };
    EXPECT_FALSE(capture.isRecording());

    // A modifier press turns recording on; its release, too, after a key ended it.
    capture.keyPressed(kShiftL);
    capture.keyPressed(kA);
    capture.keyReleased(kA);
    capture.keyReleased(kShiftL);
    // A key press records whether or not recording is on, and ends it.
    capture.setRecording(false);
    // Recording is already off here, so Return adds no fifth entry to changes.
    capture.keyPressed(kReturn);
    EXPECT_EQ(changes, (QList<bool>{true, false, true, false}));

    // A capture that has gone away runs nothing.
    {
        // Shift's delay is still pending when this block ends; the destructor has to cancel it, or
        // the scheduler would later call into a destroyed object.
        ShortcutKeyCapture gone(scheduler);
        gone.keyPressed(kShiftL);
        EXPECT_EQ(scheduler.pendingCount(), 1u);
    }
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}
