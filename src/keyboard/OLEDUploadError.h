/*
 * A plain value that holds a failure's kind together with the details of all kinds, each in its
 * own field. The factories are the way to make one with details, and the getters read the fields
 * without checking the kind. It can be copied, compared and stored in a QVariant.
 */
#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// Why a keyboard operation that needs an answer failed: confirmed commands, picture
// uploads and the light-preset write. `description()` is the text users see.
class OLEDUploadError {
public:
    // A new kind also needs a case in description(), or its text is empty.
    enum class Kind {
        tooManyFrames,
        noAvailablePictureSlot,
        timeout,
        deviceRejected,
        oceanLightVerificationFailed,
        channelNotReady,
        noFrames,
        invalidPictureStatePayload,
        invalidDeviceStatusPayload,
        invalidCommandFrame,
    };

    static OLEDUploadError tooManyFrames(int max);
    static OLEDUploadError noAvailablePictureSlot(int needed, int max);
    static OLEDUploadError timeout(quint8 command);
    static OLEDUploadError deviceRejected(quint8 command, quint8 status);
    static OLEDUploadError oceanLightVerificationFailed(quint8 expectedEffect, int reportedEffect,
                                                       quint8 expectedBrightness, int reportedBrightness);
    static OLEDUploadError channelNotReady();
    static OLEDUploadError noFrames();
    static OLEDUploadError invalidPictureStatePayload();
    static OLEDUploadError invalidDeviceStatusPayload();
    static OLEDUploadError invalidCommandFrame();

    // A default value is still a failure and not a sign of success; upload completions report
    // success with an empty optional.
    OLEDUploadError() = default;  // channelNotReady; for containers and QVariant

    // The kind says which of the getters below mean something; the others return 0.
    Kind kind() const { return m_kind; }
    int max() const { return m_max; }                        // tooManyFrames, noAvailablePictureSlot
    int needed() const { return m_needed; }                  // noAvailablePictureSlot
    quint8 command() const { return m_command; }             // timeout, deviceRejected
    quint8 status() const { return m_status; }               // deviceRejected
    quint8 expectedEffect() const { return m_expectedEffect; }  // oceanLightVerificationFailed
    int reportedEffect() const { return m_reportedEffect; }
    quint8 expectedBrightness() const { return m_expectedBrightness; }
    int reportedBrightness() const { return m_reportedBrightness; }

    QString description() const;

    // Compares every field, so one added later takes part without a change here.
    bool operator==(const OLEDUploadError&) const = default;

private:
    // Private and explicit, so that outside code goes through the factories and a bare Kind never
    // turns into an error silently.
    explicit OLEDUploadError(Kind kind) : m_kind(kind) {}

    Kind m_kind = Kind::channelNotReady;
    int m_max = 0;
    int m_needed = 0;
    quint8 m_command = 0;
    quint8 m_status = 0;
    quint8 m_expectedEffect = 0;
    int m_reportedEffect = 0;
    quint8 m_expectedBrightness = 0;
    int m_reportedBrightness = 0;
};

// Has to stand at global scope after the complete class, and QVariant needs the public default
// constructor.
Q_DECLARE_METATYPE(OLEDUploadError)
