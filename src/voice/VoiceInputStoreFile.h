#pragma once

#include "foundation/StoredFileProblem.h"
#include "voice/VoiceInputStoreSnapshot.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The voice input store's file: one indented JSON object with "dictionary",
// "history" and "retention". Reading is strict and all or nothing: one bad member
// anywhere rejects the whole document.
class VoiceInputStoreFile {
public:
    explicit VoiceInputStoreFile(QString path);

    const QString& path() const { return m_path; }

    // Creates the file's folder (0700) with any missing parents; a failure is ignored
    // (later writes fail too).
    void createFolder() const;

    // The stored state; nothing when the file is missing, unreadable or invalid. A
    // file that is there but could not be used stays untouched until save().
    std::optional<VoiceInputStoreSnapshot> load();

    // Replaces the file in one step (a new file gets mode 0600). The first save after
    // load() found an unusable file first renames that file to
    // "<name>.damaged-<UTC yyyyMMdd'T'HHmmss of now>", so the user's old history and
    // dictionary are kept; when that rename fails the file is left and nothing is
    // written. False when nothing was written.
    bool save(const VoiceInputStoreSnapshot& snapshot, const QDateTime& now);

    // What load() found wrong with the file as it stands now: damaged and left until
    // the next save, or moved aside by a save since; nothing for a usable file.
    std::optional<StoredFileProblem> problem() const;

    static QByteArray encode(const VoiceInputStoreSnapshot& snapshot);
    static std::optional<VoiceInputStoreSnapshot> decode(const QByteArray& bytes);
    // An id as the file holds it: 8-4-4-4-12 upper-case hexadecimal digits.
    static QString idText(const QUuid& id);

private:
    bool moveDamagedAside(const QDateTime& now);

    QString m_path;
    bool m_damaged = false;  // load() found a file it could not use, still in place
    QString m_movedAsideTo;  // where a save since moved it
};
