#pragma once

#include "foundation/StoredFileProblem.h"

#include <QString>

// What the window's notice strip says of a stored file we cannot use: what happened,
// where the damaged copy is kept, and whether changes are kept until it is fixed.
struct StoredFileNotice {
    QString title;
    QString body;

    static StoredFileNotice of(const StoredFileProblem& problem);
};
