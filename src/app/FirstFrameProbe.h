#pragma once

class QQuickWindow;

// With QIVLET_FIRST_FRAME_PROBE set, the main window's first rendered frame is
// announced on standard error as "qivlet: first frame"; the start-up benchmark
// waits for that line. Set to "walk", the start-up walk follows it (StartupWalk), and
// to "walk-return" the walk that then returns to every tab;
// set to "exit", the program ends there, so that a profiler sees the start alone.
class FirstFrameProbe {
public:
    static void attach(QQuickWindow* window);
};
