#pragma once

struct _XDisplay;

// A connection of its own to the X display, if the display offers the test
// extension that synthetic keys are posted through; null otherwise.
_XDisplay* openXTestDisplay();
