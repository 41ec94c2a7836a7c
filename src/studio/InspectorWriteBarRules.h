#pragma once

#include "studio/QivletStudioPart.h"

#include <QString>

// What the inspector's write bar offers, derived from the studio state. A write, a
// light-preset preview or the upload of the default animations occupies the link,
// so each of them disables both buttons.
struct InspectorWriteBarRules {
    QivletStudioPart selectedPart = QivletStudioPart::key1;
    bool isSyncing = false;
    bool isAutoSyncingDefaultOLEDs = false;
    bool isConnected = false;
    bool commandCharReady = false;
    // Why the studio cannot have the keyboard (StudioAgentControl::keyboardProblem).
    QString keyboardProblem;
    // The editing ended and the keyboard went back to the daemon; a part selected
    // claims it again.
    bool handedBack = false;

    // The preview button is there only while the light bar is selected.
    bool showsPreview() const { return selectedPart == QivletStudioPart::lightBar; }
    bool previewEnabled() const { return !busy() && isConnected && commandCharReady; }
    // A connected keyboard whose command channel is not ready still lets the write
    // start, so that it reports why nothing was written.
    bool writeEnabled() const { return !busy() && isConnected; }
    QString writeTitle() const;
    QString writeSymbol() const;
    // Why the preview or the write cannot act now; empty while both can, and while a
    // write runs (its title says so).
    QString unavailableReason() const;
    // The line beside the buttons: why the studio cannot have the keyboard, or, once
    // the editing ended, how to edit again; empty otherwise.
    QString note() const;

private:
    bool busy() const { return isSyncing || isAutoSyncingDefaultOLEDs; }
};
