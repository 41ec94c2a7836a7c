#pragma once

// A status frame as the keyboard sends it (the answer to command 00, and
// whenever the keyboard chooses to).
struct QivletDeviceStatus {
    int battery = 0;       // percent
    int signal = 0;        // signed byte
    int firmwareMain = 0;
    int firmwareSub = 0;
    int workMode = 0;      // current mode slot
    int lightMode = 0;     // effect byte the light bar shows
    int switchState = 0;   // lever; 0 is automatic approval
    int brightness = 35;   // 1-100; 35 when the frame omits it

    friend bool operator==(const QivletDeviceStatus&, const QivletDeviceStatus&) = default;
};
