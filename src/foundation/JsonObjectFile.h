#pragma once

#include "foundation/AtomicFile.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Another program's configuration file that holds one JSON object (the AI tools'
// settings, hooks and permission files). Read whole, when it is a regular file within
// what a configuration may be (FileBound::toolConfiguration); written back whole, atomically,
// pretty-printed with the keys of every object sorted, keeping the mode of the file
// that was there.
namespace JsonObjectFile {

enum class Status {
    Loaded,
    Missing,     // no file at the path
    Unreadable,  // there, but cannot be read (no regular file, too large)
    NotJson,     // empty, or not a JSON document
    NotObject,   // a JSON document whose top level is not an object
};

struct Contents {
    Status status = Status::Missing;
    QJsonObject object;  // the top-level object when loaded
    QByteArray bytes;    // the file's bytes when it could be read
    QString error;       // why it was not loaded
    bool loaded() const { return status == Status::Loaded; }
};

Contents load(const QString& path);

// The bytes written: two-space indent, sorted keys, a final line break.
QByteArray serialise(const QJsonObject& object);

// Creates no folder; a new file gets mode 0644.
AtomicFile::Result save(const QString& path, const QJsonObject& object);

}  // namespace JsonObjectFile
