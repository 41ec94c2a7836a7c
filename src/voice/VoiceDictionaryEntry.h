#pragma once

#include <QString>
#include <QUuid>

// One replacement rule of the user dictionary. Equal when all four fields are.
struct VoiceDictionaryEntry {
    QUuid id;
    QString phrase;       // the text to find
    QString replacement;  // the text put in its place
    bool enabled = true;  // only enabled entries are applied

    bool operator==(const VoiceDictionaryEntry&) const = default;
};
