/*
 * Creates the errors through one named function per kind and renders their text for users. The
 * private constructor stores the kind and its numbers, then builds the message once, so that
 * what() has bytes to point to.
 */
#include "keyboard/OLEDFrameEncodingError.h"

#include "keyboard/ByteCountFormatter.h"

OLEDFrameEncodingError::OLEDFrameEncodingError(Kind kind, qint64 fileSize, qint64 maxBytes, int count, int max)
    : m_kind(kind), m_fileSize(fileSize), m_maxBytes(maxBytes), m_count(count), m_max(max)
{
    // Has to follow the member initializers, because userText() reads the kind and the numbers. A
    // later change to those fields would leave this text stale.
    m_what = userText().toUtf8();
}

OLEDFrameEncodingError OLEDFrameEncodingError::sourceFileTooLarge(qint64 fileSize, qint64 maxBytes)
{
    return OLEDFrameEncodingError(Kind::sourceFileTooLarge, fileSize, maxBytes);
}

OLEDFrameEncodingError OLEDFrameEncodingError::tooManyFrames(int count, int max)
{
    // The two zeros fill the byte sizes, so that count and max reach their own parameters.
    return OLEDFrameEncodingError(Kind::tooManyFrames, 0, 0, count, max);
}

OLEDFrameEncodingError OLEDFrameEncodingError::cannotCreateImageSource()
{
    return OLEDFrameEncodingError(Kind::cannotCreateImageSource);
}

OLEDFrameEncodingError OLEDFrameEncodingError::noFrames() { return OLEDFrameEncodingError(Kind::noFrames); }

OLEDFrameEncodingError OLEDFrameEncodingError::cannotCreateContext()
{
    return OLEDFrameEncodingError(Kind::cannotCreateContext);
}

QString OLEDFrameEncodingError::userText() const
{
    // There is no default label, so compilers can warn when a new kind has no text.
    switch (m_kind) {
    case Kind::sourceFileTooLarge:
        return QStringLiteral("图片源文件约 ") + ByteCountFormatter::fileText(m_fileSize)
            + QStringLiteral("，超过单文件上限 ") + ByteCountFormatter::fileText(m_maxBytes)
            + QStringLiteral("。请压缩分辨率、减少帧数或缩短动图后再试。");
    case Kind::tooManyFrames:
        return QStringLiteral("当前动图共有 ") + QString::number(m_count) + QStringLiteral(" 帧，超过单模式上限 ")
            + QString::number(m_max) + QStringLiteral(" 帧。请减少帧数或缩短动图后再试。");
    case Kind::cannotCreateImageSource:
        return QStringLiteral("无法读取 GIF 文件。");
    case Kind::noFrames:
        return QStringLiteral("没有可编码的图片帧。");
    case Kind::cannotCreateContext:
        return QStringLiteral("无法创建 LCD 编码上下文。");
    }
    return {};
}
