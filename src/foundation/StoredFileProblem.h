#pragma once

#include <QMetaType>
#include <QString>

// A stored file of ours that the program cannot use as it stands, as the user is
// told of it: which file, what happened, where the damaged copy is kept and why.
struct StoredFileProblem {
    enum class File { settings, voiceInput };
    enum class Kind {
        movedAside,         // damaged; moved to `keptAt`, the program goes on without it
        keptUntilNextSave,  // damaged; left where it is, moved aside by the next save
        cannotRead,         // there but unreadable (`reason`); never written over
        cannotWrite,        // a save failed (`reason`): changes are not kept
        valueSetAside,      // one value (`value`) could not be read (`reason`); kept in the same
                            // file under `keptAt`, the program goes on without it
    };

    File file = File::settings;
    Kind kind = Kind::movedAside;
    QString path;
    QString keptAt;  // movedAside: the copy's path; valueSetAside: the key it is kept under
    QString reason;  // the system's words, for cannotRead, cannotWrite and valueSetAside
    QString value;   // valueSetAside: the key of the value

    friend bool operator==(const StoredFileProblem&, const StoredFileProblem&) = default;
};

Q_DECLARE_METATYPE(StoredFileProblem)
