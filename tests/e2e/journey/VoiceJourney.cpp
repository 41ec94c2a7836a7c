/*
 * Dictates twice into windows of other applications and compares what arrives there with what the
 * speech service says it wrote. The first window is a helper process that reports its focus and
 * its field's text on its output; the second is an xterm whose program keeps its input in a file.
 * Before each dictation the desktop's focus must be on the target window, and each recording runs
 * from one press of the voice key to the next. A step that later ones build on ends the journey
 * when it fails.
 */
#include "JourneyUser.h"
#include "Journeys.h"
#include "TerminalWindow.h"

#include "platform/FocusedWindow.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/VoiceInputStore.h"
#include "voice/VoiceRelayService.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

using namespace std::chrono_literals;

namespace {

// Another application's window with a text field that has the keyboard focus
// (qivlet-text-window), and what its field holds.
class TextWindow {
public:
    TextWindow()
    {
        // The helper's errors go to the journey's own error output, which leaves its standard
        // output to the report lines alone.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { read(); });
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qivlet-text-window"), QStringList{});
    }
    ~TextWindow()
    {
        // Closing the channel is the request to quit: the helper's read() on its input then
        // returns 0 and it leaves its event loop. It is killed only if it has not ended after 5 s.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    // Once it shows with the focus: the X window that has it.
    bool focused() const { return m_window != 0; }
    // The helper reports gaining the focus but not losing it, so this says which window it is, not
    // that it has the focus now.
    quint64 window() const { return m_window; }
    QString text() const { return m_text; }

private:
    void read()
    {
        // Output can arrive in pieces; a line without its end stays in the process's buffer until
        // the rest comes.
        while (m_process.canReadLine()) {
            // "focused 4194311" gives the number after its 8 characters. For text "ab" the JSON
            // string follows 5 characters in; it is put back in brackets, which the helper had cut
            // off, because a JSON document is read here as an array. The quoting keeps a line
            // break in the field from splitting the report.
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("focused "))
                m_window = line.mid(8).toULongLong();
            else if (line.startsWith("text "))
                m_text = QJsonDocument::fromJson("[" + line.mid(5) + "]").array().first().toString();
        }
    }

    QProcess m_process;
    // 0 until the first "focused" report, which is what focused() tests.
    quint64 m_window = 0;
    QString m_text;
};

// A press of a key of the simulated keyboard the session runs, as a person makes it.
bool pressKeyboardKey(JourneyUser& user, const QString& key)
{
    const JourneyUser::Run run = user.keyboard({QStringLiteral("key"), key});
    return user.check(run.exitCode == 0, QStringLiteral("the keyboard's %1 key does not press: %2").arg(key, QString::fromUtf8(run.standardError)));
}

}  // namespace

void Journeys::voiceDictation(JourneyUser& user)
{
    NativeSpeechTranscriptionService& speech = NativeSpeechTranscriptionService::shared();
    VoiceRelayService& relay = VoiceRelayService::shared();
    user.step(QStringLiteral("the voice key's relay listens and dictation is ready"));
    if (!user.waitUntil([&] { return relay.isListening(); }, QStringLiteral("the relay does not listen"))) {
        JourneyUser::note(QStringLiteral("  the relay says \"%1\"").arg(relay.statusMessage()));
        return;
    }
    if (!user.check(speech.microphoneGranted() && speech.speechRecognitionGranted(),
                       QStringLiteral("dictation is not ready: %1").arg(speech.statusMessage())))
        return;

    user.step(QStringLiteral("another application's text field takes the keyboard focus"));
    // Lives until the journey returns, so the helper's window is still open when the terminal
    // takes the focus from it.
    TextWindow window;
    if (!user.waitUntil([&] { return window.focused(); }, QStringLiteral("the text window does not take the focus")))
        return;
    // The helper's report is its own toolkit's view; this asks the desktop. Both must name the
    // same window before the key is pressed, or the text could land elsewhere.
    if (!user.waitUntil([&] { return FocusedWindow::system().current() == window.window(); },
                        QStringLiteral("the desktop's focus is not on the text window"))) {
        JourneyUser::note(QStringLiteral("  the focus is on window %1, the text window is %2").arg(FocusedWindow::system().current()).arg(window.window()));
        return;
    }

    user.step(QStringLiteral("the keyboard's voice key starts a recording"));
    if (!pressKeyboardKey(user, QStringLiteral("voice")))
        return;
    if (!user.waitUntil([&] { return speech.isRecording(); }, QStringLiteral("no recording starts"))) {
        JourneyUser::note(QStringLiteral("  the dictation says \"%1\"; the relay \"%2\"").arg(speech.statusMessage(), relay.statusMessage()));
        return;
    }
    // The recogniser hears the phrase before the key ends the recording.
    user.waitUntil([&] { return !speech.transcriptPreview().isEmpty(); }, QStringLiteral("nothing is heard"), 60s);

    user.step(QStringLiteral("the voice key again ends it, and the text lands in the focused field"));
    if (!pressKeyboardKey(user, QStringLiteral("voice")))
        return;
    if (!user.waitUntil([&] { return !speech.lastCommittedText().isEmpty(); }, QStringLiteral("no text is written"), 60s)) {
        JourneyUser::note(QStringLiteral("  the dictation says \"%1\"").arg(speech.statusMessage()));
        return;
    }
    // Kept as a copy because the second dictation puts its own text in the service.
    const QString written = speech.lastCommittedText();
    JourneyUser::note(QStringLiteral("  heard \"%1\"").arg(written));
    // The recogniser's English model hears flite's voice well but not perfectly: the phrase's tail.
    user.check(written.contains(QStringLiteral("world this is a test")), QStringLiteral("the recogniser heard \"%1\"").arg(written));
    // The recogniser may mishear the start of the phrase, but whatever it wrote must arrive whole,
    // so this compares for equality where the check above looks for the tail only.
    if (!user.waitUntil([&] { return window.text() == written; }, QStringLiteral("the text field does not hold what was written")))
        JourneyUser::note(QStringLiteral("  the text field holds \"%1\"").arg(window.text()));

    user.step(QStringLiteral("the voice tab's history lists the dictation"));
    if (!user.click(QStringLiteral("tabRow_voiceInput")) || !user.click(QStringLiteral("voiceSegment_history")))
        return;
    if (!user.waitUntil([&] { return user.textOf(QStringLiteral("recordText")) == written; },
                        QStringLiteral("the history does not list what was written")))
        JourneyUser::note(QStringLiteral("  the history's first record reads \"%1\"").arg(user.textOf(QStringLiteral("recordText"))));
    // Exactly one entry is right only if the history was empty when the journey began, and before
    // the second dictation adds its own.
    const QList<VoiceHistoryEntry>& history = VoiceInputStore::shared().history();
    user.check(history.size() == 1 && history.constFirst().status == VoiceHistoryStatus::ok,
               QStringLiteral("the history holds %1 entries").arg(history.size()));

    user.step(QStringLiteral("a stock terminal takes the focus, and the next dictation reaches the program in it"));
    if (!TerminalWindow::isInstalled()) {
        user.fail(QStringLiteral("xterm is not installed (scripts/setup installs it)"));
        return;
    }
    TerminalWindow terminal(qEnvironmentVariable("HOME") + QStringLiteral("/terminal-received"));
    // Set anew on each try below, since the terminal's window is known only once it shows.
    quint64 terminalWindow = 0;
    if (!user.waitUntil(
            [&] {
                // focus() both asks for the focus and gives the window, so it is called again on
                // every try; 0 means not shown yet, and must not be compared with the desktop's
                // focus.
                terminalWindow = terminal.focus();
                return terminalWindow && FocusedWindow::system().current() == terminalWindow;
            },
            QStringLiteral("the terminal does not take the focus")))
        return;
    if (!pressKeyboardKey(user, QStringLiteral("voice"))
        || !user.waitUntil([&] { return speech.isRecording(); }, QStringLiteral("no second recording starts")))
        return;
    user.waitUntil([&] { return !speech.transcriptPreview().isEmpty(); }, QStringLiteral("nothing is heard"), 60s);
    if (!pressKeyboardKey(user, QStringLiteral("voice")))
        return;
    // The first dictation also left a text here, so this wait relies on the service clearing it
    // when a new recording starts.
    if (!user.waitUntil([&] { return !speech.lastCommittedText().isEmpty(); }, QStringLiteral("no text is written"), 60s))
        return;
    // Compared below as UTF-8, the form in which the terminal's program receives it.
    const QString inTerminal = speech.lastCommittedText();
    // What the terminal's program read back, byte for byte: the paste, not a Control-V.
    if (!user.waitUntil([&] { return terminal.received() == inTerminal.toUtf8(); },
                        QStringLiteral("the terminal's program does not get what was written")))
        JourneyUser::note(QStringLiteral("  the program got %1").arg(QString::fromLatin1(terminal.received().toHex(' '))));
    // The sum is formed before the comparison, so the whole message must match, prefix and text;
    // the shortcut must be empty as well.
    user.check(speech.statusMessage() == QStringLiteral("已写入：") + inTerminal && speech.lastCommitShortcut().isEmpty(),
               QStringLiteral("the dictation says \"%1\"").arg(speech.statusMessage()));
}
