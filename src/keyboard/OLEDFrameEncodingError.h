/*
 * An exception that carries a kind and its numbers and can travel through Qt's futures. The raise
 * and clone overrides let QtConcurrent keep a copy and throw it again on another thread with its
 * full type. Numbers that do not belong to the kind are 0.
 */
#pragma once

#include <QByteArray>
#include <QException>
#include <QString>
#include <QtGlobal>

// Why an animation file cannot become display frames. `userText()` is what the
// studio shows; the values are kept for callers that need them.
class OLEDFrameEncodingError : public QException {
public:
    enum class Kind {
        sourceFileTooLarge,
        tooManyFrames,
        cannotCreateImageSource,
        noFrames,
        cannotCreateContext,
    };

    static OLEDFrameEncodingError sourceFileTooLarge(qint64 fileSize, qint64 maxBytes);
    static OLEDFrameEncodingError tooManyFrames(int count, int max);
    static OLEDFrameEncodingError cannotCreateImageSource();
    static OLEDFrameEncodingError noFrames();
    static OLEDFrameEncodingError cannotCreateContext();

    Kind kind() const { return m_kind; }
    qint64 fileSize() const { return m_fileSize; }  // sourceFileTooLarge
    qint64 maxBytes() const { return m_maxBytes; }  // sourceFileTooLarge
    int count() const { return m_count; }           // tooManyFrames
    int max() const { return m_max; }               // tooManyFrames

    QString userText() const;
    // The pointer belongs to m_what, so it must not be used after this object is gone.
    const char* what() const noexcept override { return m_what.constData(); }

    // Without this override the inherited version would throw a plain QException, and handlers for
    // this type would not match.
    void raise() const override { throw *this; }
    // The caller owns the copy.
    OLEDFrameEncodingError* clone() const override { return new OLEDFrameEncodingError(*this); }

    // m_what is left out because it is derived from the compared fields.
    bool operator==(const OLEDFrameEncodingError& other) const
    {
        return m_kind == other.m_kind && m_fileSize == other.m_fileSize && m_maxBytes == other.m_maxBytes
            && m_count == other.m_count && m_max == other.m_max;
    }

private:
    explicit OLEDFrameEncodingError(Kind kind, qint64 fileSize = 0, qint64 maxBytes = 0, int count = 0, int max = 0);

    Kind m_kind;
    qint64 m_fileSize;
    qint64 m_maxBytes;
    int m_count;
    int m_max;
    QByteArray m_what;
};
