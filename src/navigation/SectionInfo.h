#pragma once

// What a section picker or a sidebar row shows of a case.
struct SectionInfo {
    const char* title;     // UTF-8
    const char* detail;    // subtitle or system symbol name, by table
};
