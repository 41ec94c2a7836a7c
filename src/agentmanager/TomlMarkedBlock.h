#pragma once

#include "foundation/TomlLines.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The system's own lines inside an AI tool's TOML file: a block fenced by a start
// and an end comment line, and other runs of lines it once wrote. Removing lines
// takes them and at most one blank line next to them, nothing else: every other
// byte of the user's file stays, line endings and a missing last line break
// included. Appended lines take the file's own line ending.
namespace TomlMarkedBlock {

struct LineRange {
    int first = 0;
    int last = 0;  // included
};

// The lines of every complete block, first to last. A marker is a comment line that
// reads the marker once spaces and tabs are trimmed; a start without a later end
// is no block, and nothing after it is taken.
QList<LineRange> find(const TomlLines& doc, const QString& startMarker, const QString& endMarker);

// The text without the lines of `ranges` (ascending, apart), each with one blank
// line next to it: the one above, else the one below. When the last line goes, the
// line left last loses its break too, as it had none before the lines were added.
QByteArray withoutLines(const TomlLines& doc, const QList<LineRange>& ranges);

// The text without exactly the lines of `ranges`, no blank line beside them: the
// undo of lines inserted one by one. The last-line rule of withoutLines holds.
QByteArray withoutLinesOnly(const TomlLines& doc, const QList<LineRange>& ranges);

// The system's entries in a block, statement by statement as trimmed text: its
// array tables [[hooks…]] with the keys they hold. Comments (the system's own and
// any a user put there) and the tables a tool put into the block, with their keys,
// are left out: two blocks that give the same list hold the same hooks.
QStringList ownStatements(const TomlLines& doc, const LineRange& range);

// Every line of the system's inside `ranges` (between the markers), whichever build
// wrote it: the comment lines that start with one of `commentPrefixes` and the
// array-table headers [[hooks…]] (their keys go with them, see removeOwn).
QStringList ownLines(const TomlLines& doc, const QList<LineRange>& ranges, const QList<QByteArray>& commentPrefixes);

// The line without the spaces and tabs at its ends.
QByteArray trimmedSpaces(const QByteArray& line);

QByteArray remove(const QByteArray& text, const QString& startMarker, const QString& endMarker);

// The text without what the system wrote inside its blocks, for a tool that puts
// tables of its own where its editor places them, which can be inside the block:
// the markers and the other comment lines of `ownLines`, each table whose header
// line is one of `ownLines` with every key it holds, and the blank lines before
// them. Every other table, key and comment inside a block keeps its bytes and
// its place; a block that held nothing else goes as remove() takes it.
QByteArray removeOwn(const QByteArray& text, const QString& startMarker, const QString& endMarker,
                     const QStringList& ownLines);

// The text, a blank line when it is not empty, then `lines`. The last line gets a
// break exactly when the text ended with one (an empty text counts as ending so).
QByteArray append(const QByteArray& text, const QStringList& lines);

}  // namespace TomlMarkedBlock
