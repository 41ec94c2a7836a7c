/*
 * Takes a user through dictations whose transcription fails. The first journey makes one recording
 * per cause in VoiceFailureCauses, checks record, cause and status message after each, then
 * retries the last record and ends with a request still open. The second looks for that
 * interrupted recording in the history and retries it. Sound goes in through the file
 * QIVLET_AUDIO_INPUT names, key presses through the simulated keyboard, and results are read from
 * the shared speech service and store, so the dictations must come in the order of the server's
 * answers.
 */
#include "JourneyUser.h"
#include "Journeys.h"
#include "VoiceFailureCauses.h"

#include "platform/WavFile.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/VoiceInputStore.h"
#include "voice/VoiceRelayService.h"

#include <QFile>

using namespace std::chrono_literals;

namespace {

// This process's resident memory, in MiB.
double residentMiB()
{
    // The kernel writes the figure in kB: "VmRSS:   204800 kB" loses its six-character label, is
    // trimmed to "204800 kB", and its first word divided by 1024 gives 200. The result is 0 when
    // the file or the line cannot be had.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Files under /proc report a size of 0, so a loop on atEnd() would stop before the first line;
    // readAll() reads them to their end.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// What the microphone hears at the next recording (VoiceFailureCauses::spokenAt).
void speakInto(int n)
{
    // The file is replaced as a whole, so this has to run before the key press that starts the
    // recording it is meant for.
    QFile file(qEnvironmentVariable("QIVLET_AUDIO_INPUT"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(WavFile::of16kMono(VoiceFailureCauses::spokenAt(n)));
}

bool pressVoiceKey(JourneyUser& user)
{
    const JourneyUser::Run run = user.keyboard({QStringLiteral("key"), QStringLiteral("voice")});
    return user.check(run.exitCode == 0, QStringLiteral("the voice key does not press: %1").arg(QString::fromUtf8(run.standardError)));
}

// One short press to start, one to stop: the recording goes to the server.
bool dictate(JourneyUser& user)
{
    // The voice key toggles, so no recording may be running on entry: the first press would end it
    // instead. True means only that the recording has stopped; the server's answer is still to
    // come, and callers wait for it themselves.
    NativeSpeechTranscriptionService& speech = NativeSpeechTranscriptionService::shared();
    if (!pressVoiceKey(user))
        return false;
    if (!user.waitUntil([&] { return speech.isRecording(); }, QStringLiteral("no recording starts"))) {
        JourneyUser::note(QStringLiteral("  the dictation says \"%1\"").arg(speech.statusMessage()));
        return false;
    }
    // The second press is made only after the recording was seen running.
    return pressVoiceKey(user) && user.waitUntil([&] { return !speech.isRecording(); }, QStringLiteral("the recording does not stop"));
}

bool dictationIsReady(JourneyUser& user)
{
    NativeSpeechTranscriptionService& speech = NativeSpeechTranscriptionService::shared();
    user.step(QStringLiteral("the voice key's relay listens and the transcription server is set up"));
    if (!user.waitUntil([] { return VoiceRelayService::shared().isListening(); }, QStringLiteral("the relay does not listen")))
        return false;
    return user.check(speech.microphoneGranted() && speech.speechRecognitionGranted(),
                      QStringLiteral("dictation is not ready: %1").arg(speech.statusMessage()));
}

// The history has its newest entry first. The pointer goes into the store's list and holds only
// until that list changes, so callers ask again after a wait rather than keep it.
const VoiceHistoryEntry* newest() { return VoiceInputStore::shared().history().isEmpty() ? nullptr : &VoiceInputStore::shared().history().constFirst(); }

// The history pane, and the retry of its newest record: its recording goes to the
// server again and its text fills the record.
bool retryTheNewestRecord(JourneyUser& user, const QString& expected)
{
    if (!user.click(QStringLiteral("tabRow_voiceInput")) || !user.click(QStringLiteral("voiceSegment_history")))
        return false;
    // The detail line is the pane's own word that a recording is there to send; retry is clicked
    // only after it shows.
    if (!user.waitUntil([&] { return user.textOf(QStringLiteral("recordDetail")).contains(QStringLiteral("重试会再发送这段录音")); },
                        QStringLiteral("the newest record does not say its recording is kept")))
        return false;
    if (!user.click(QStringLiteral("retryButton")))
        return false;
    if (!user.waitUntil([&] { return user.textOf(QStringLiteral("recordText")) == expected; },
                        QStringLiteral("the record does not get the text of its recording"))) {
        JourneyUser::note(QStringLiteral("  it reads \"%1\" / \"%2\"").arg(user.textOf(QStringLiteral("recordText")),
                                                                       user.textOf(QStringLiteral("recordDetail"))));
        return false;
    }
    // A record that got its text has status ok and no longer holds its recording, which is needed
    // only while a retry is still possible.
    const VoiceHistoryEntry* entry = newest();
    return user.check(entry && entry->status == VoiceHistoryStatus::ok && entry->recording.isEmpty(),
                      QStringLiteral("the retried record is not a dictation that went well"))
           && user.check(NativeSpeechTranscriptionService::shared().statusMessage() == QStringLiteral("已复制，按 Ctrl+V 粘贴。"),
                         QStringLiteral("the retry says \"%1\"").arg(NativeSpeechTranscriptionService::shared().statusMessage()));
}

}  // namespace

void Journeys::voiceFailuresAreKept(JourneyUser& user)
{
    NativeSpeechTranscriptionService& speech = NativeSpeechTranscriptionService::shared();
    VoiceInputStore& store = VoiceInputStore::shared();
    if (!dictationIsReady(user))
        return;
    const QStringList causes = VoiceFailureCauses::inOrder();
    double before = 0;
    // The journey needs an empty history at its start: after the dictation with n = 2 the store
    // must hold exactly 3 records. The first one missing ends the journey, since every later count
    // would be off.
    for (qsizetype n = 0; n < causes.size(); ++n) {
        user.step(QStringLiteral("a dictation the server answers so: ") + causes[n]);
        // Read just before the last dictation, so that what the earlier ones left in memory does
        // not count against the large reply.
        if (n == causes.size() - 1)
            before = residentMiB();
        speakInto(int(n));
        if (!dictate(user))
            return;
        // At once, well before the reply's 30 s: the record with its cause and its recording.
        if (!user.waitUntil([&] { return store.history().size() == n + 1 && newest()->cause == causes[n]; },
                            QStringLiteral("the history does not keep the dictation with its cause"))) {
            JourneyUser::note(QStringLiteral("  %1 records, the newest \"%2\"; the dictation says \"%3\"")
                                  .arg(store.history().size())
                                  .arg(newest() ? newest()->cause : QString(), speech.statusMessage()));
            return;
        }
        // The wait above ended with at least one record, so newest() is not null here.
        user.check(!newest()->recording.isEmpty(), QStringLiteral("its recording is not kept"));
        user.check(speech.statusMessage().contains(causes[n]), QStringLiteral("the dictation says \"%1\"").arg(speech.statusMessage()));
    }
    const double after = residentMiB();
    JourneyUser::note(QStringLiteral("  resident memory %1 MiB before the 200 MB reply, %2 MiB after").arg(before, 0, 'f', 1).arg(after, 0, 'f', 1));
    // 200 MB held whole would add about 190 MiB, far above the limit of 64; a reply refused early
    // stays well below it.
    user.check(after - before < 64, QStringLiteral("the 200 MB reply took %1 MiB").arg(after - before, 0, 'f', 1));

    user.step(QStringLiteral("the history's retry sends the last recording again, and records nothing new"));
    // A sound no other recording here has: a retry that listened to the microphone again would
    // send this instead of the kept recording.
    speakInto(99);
    if (!retryTheNewestRecord(user, VoiceFailureCauses::retriedText()))
        return;
    user.check(store.history().size() == causes.size(), QStringLiteral("the retry made a record of its own"));

    user.step(QStringLiteral("a dictation the server never answers, and the program quits meanwhile"));
    // Normally 5 at this point, one per cause, as the retry fills an existing record.
    const qsizetype kept = store.history().size();
    speakInto(int(causes.size()));
    if (!dictate(user))
        return;
    // The request is out; nothing is in the history until the answer or the quit.
    user.waitUntil([&] { return speech.statusMessage() == QStringLiteral("正在结束录音并整理文字…"); }, QStringLiteral("the dictation does not wait"));
    // The journey returns with the request still open, and the quit that follows cuts it off;
    // voiceRecordingKeptOverAQuit looks for what that leaves.
    user.check(store.history().size() == kept, QStringLiteral("an answer came where none should"));
}

void Journeys::voiceRecordingKeptOverAQuit(JourneyUser& user)
{
    if (!dictationIsReady(user))
        return;
    user.step(QStringLiteral("the recording the quit interrupted is listed, with its cause"));
    // The history may still be empty on the first tries, hence the test of newest() before its
    // cause is read.
    if (!user.waitUntil([&] { return newest() && newest()->cause == VoiceInputStore::kLeftByEarlierRunCause; },
                        QStringLiteral("the history does not list the interrupted recording")))
        return;
    user.check(!newest()->recording.isEmpty(), QStringLiteral("its recording is not kept"));
    user.step(QStringLiteral("its retry sends it to the server, and its text fills the record"));
    speakInto(98);
    retryTheNewestRecord(user, VoiceFailureCauses::textAfterTheQuit());
}
