#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Readable gtest output for the Qt types the tests compare.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << bytes.toHex(' ').toUpper().toStdString(); }
