/*
 * Parses an XML property list by recursive descent over one QXmlStreamReader. parse() checks the
 * plist root and hands its single value to readValue(), which calls itself for the members of a
 * dict or array. They share the reader's position, so readValue() must leave it on the end element
 * of its value for the caller's loop to go on. A failure at any depth drops the whole result.
 */
#include "agentmanager/PropertyListReader.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

namespace {

// The reader stands on the start element of a value; on return it stands on that
// value's end element.
std::optional<QVariant> readValue(QXmlStreamReader& xml, int depth)
{
    // The root value has depth 0, so 64 levels below it are still read and the next is refused.
    // This bounds the recursion on the stack.
    if (depth > 64)
        return std::nullopt;
    const QStringView name = xml.name();
    if (name == u"dict") {
        QVariantMap map;
        while (xml.readNextStartElement()) {
            // Members must alternate between key and value; a last key without a value fails at
            // the second readNextStartElement().
            if (xml.name() != u"key")
                return std::nullopt;
            const QString key = xml.readElementText();
            if (xml.hasError() || !xml.readNextStartElement())
                return std::nullopt;
            std::optional<QVariant> value = readValue(xml, depth + 1);
            if (!value)
                return std::nullopt;
            // A repeated key keeps its last value.
            map.insert(key, *value);
        }
        // readNextStartElement() answers false both at the closing tag and on malformed XML;
        // hasError() tells the two apart.
        return xml.hasError() ? std::nullopt : std::optional<QVariant>(map);
    }
    if (name == u"array") {
        QVariantList list;
        while (xml.readNextStartElement()) {
            std::optional<QVariant> value = readValue(xml, depth + 1);
            if (!value)
                return std::nullopt;
            list.append(*value);
        }
        return xml.hasError() ? std::nullopt : std::optional<QVariant>(list);
    }
    if (name == u"true" || name == u"false") {
        const bool value = name == u"true";
        // An error met while skipping stays on the reader, where the enclosing loop or parse()
        // finds it.
        xml.skipCurrentElement();
        return QVariant(value);
    }
    if (name != u"string" && name != u"integer" && name != u"real" && name != u"date" && name != u"data")
        return std::nullopt;
    // Copied because name is a view into the reader's current token, and readElementText() moves
    // past that token.
    const QString kind = name.toString();
    const QString text = xml.readElementText();
    if (xml.hasError())
        return std::nullopt;
    if (kind == u"string")
        return QVariant(text);
    if (kind == u"integer") {
        bool ok = false;
        // Decimal and within qint64 only: "0x10" and 9223372036854775808 both read as nothing.
        const qint64 n = text.trimmed().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(n)) : std::nullopt;
    }
    if (kind == u"real") {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(QVariant(d)) : std::nullopt;
    }
    if (kind == u"date") {
        const QDateTime when = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        return when.isValid() ? std::optional<QVariant>(QVariant(when)) : std::nullopt;
    }
    QByteArray compactText = text.toLatin1();
    // Base64 data may be wrapped and indented, but the strict decoding refuses white space. "AQ
    // ID" becomes "AQID", the bytes 1, 2 and 3.
    compactText.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
    auto decoded = QByteArray::fromBase64Encoding(compactText, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? std::optional<QVariant>(QVariant(*decoded)) : std::nullopt;
}

}  // namespace

std::optional<QVariant> PropertyListReader::parse(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != u"plist")
        return std::nullopt;
    if (!xml.readNextStartElement())
        return std::nullopt;
    std::optional<QVariant> value = readValue(xml, 0);
    if (!value)
        return std::nullopt;
    // Nothing but the closing </plist> may follow the one value.
    if (xml.readNextStartElement() || xml.hasError())
        return std::nullopt;
    return value;
}

std::optional<QVariant> PropertyListReader::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}
