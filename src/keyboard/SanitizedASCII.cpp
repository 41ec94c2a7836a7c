#include "keyboard/SanitizedASCII.h"

QString sanitizedASCII(QStringView text, qsizetype maxLength)
{
    QString result;
    if (maxLength <= 0)
        return result;
    result.reserve(qMin(text.size(), maxLength));
    // Both halves of a surrogate pair lie above 127, so code units suffice.
    for (QChar c : text) {
        if (c.unicode() >= 128)
            continue;
        if (result.size() >= maxLength)
            break;
        result.append(c);
    }
    return result;
}
