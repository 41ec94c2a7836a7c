#pragma once

#include <QString>

// What a matched voice key does.
struct VoiceRouteAction {
    enum class Kind {
        macOSDictation,     // the key's down and up go to the application's own dictation
        functionRelay,      // the key becomes a held Fn/Globe key
        doubaoPassThrough,  // the physical key reaches the input method; no preset makes it
    };

    Kind kind = Kind::macOSDictation;
    QString appName;  // functionRelay only

    static VoiceRouteAction dictation() { return {Kind::macOSDictation, {}}; }
    static VoiceRouteAction relay(const QString& appName) { return {Kind::functionRelay, appName}; }
    static VoiceRouteAction doubao() { return {Kind::doubaoPassThrough, {}}; }

    // Shown in the route summary and in every log line naming a route.
    QString displayName() const;

    friend bool operator==(const VoiceRouteAction&, const VoiceRouteAction&) = default;
};
