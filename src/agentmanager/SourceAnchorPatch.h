#pragma once

#include "agentmanager/KimiCliPatchStatus.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A marker-guarded text substitution in one source file of another program: each
// anchor must begin a line exactly once, and is replaced by a text that contains
// it. The file is copied to "<file>.qivlet.bak" before it changes, nothing is
// written unless every anchor was found, and the change can be undone exactly.
class SourceAnchorPatch {
public:
    struct Replacement {
        QByteArray anchor;
        QByteArray replacement;
    };

    struct Outcome {
        std::optional<KimiCliPatchStatus> status;  // nothing: failed, see error
        QString error;
        // The failure is an anchor not found once: the other program's source differs.
        bool anchorMissing = false;
        bool ok() const { return status.has_value(); }
    };

    struct Undone {
        bool ok = false;
        bool changed = false;  // false: the file held no patch
        QString error;
    };

    SourceAnchorPatch(QByteArray marker, QList<Replacement> replacements, QString friendlyName);

    static QString backupPath(const QString& path);

    // The patched text; nothing with the reason when an anchor is missing or repeated.
    std::optional<QByteArray> patched(const QByteArray& text, QString* error, bool* anchorMissing = nullptr) const;
    // The text as it was before patched(); nothing when the inserted code was changed.
    std::optional<QByteArray> unpatched(const QByteArray& text) const;

    // A file that holds `earlier`'s marker instead is brought from its upstream text
    // to this patch in the same one write (its backup the upstream text).
    Outcome patchFile(const QString& path, const SourceAnchorPatch* earlier = nullptr) const;
    // Undoes the patch of a file that holds the marker; a file without it is left alone.
    Undone undoFile(const QString& path) const;

private:
    QString changedByHand(const QString& path) const;

    QByteArray m_marker;
    QList<Replacement> m_replacements;
    QString m_friendlyName;
};
