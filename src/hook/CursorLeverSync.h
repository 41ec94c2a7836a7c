#pragma once

#include "base/ExclusiveLock.h"
#include "hook/HookJson.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Brings one of Cursor's permission files in line with the lever. Relaxing keeps
// a one-time copy of the user's file (or a marker that there was none) and merges
// the relaxed rules into the file; restoring puts the copy back by rename (or
// removes the file). A relax never happens without its restore record, and both
// run under the lock of the file's folder, so overlapping hooks never lose the
// user's original. The lock is waited for until `lockBy` (the end of the hook's
// time) at most; a lock not had by then leaves the file as it is. Failures are
// explained on standard error, never to the caller.
class CursorLeverSync {
public:
    struct Config {
        std::string typeName;            // prefix of the standard-error lines
        std::string targetPath;
        std::string markerPath;          // the no-file marker
        std::string backupFailure;       // followed by the system's error
        std::string writeFailureSuffix;  // after the target path
        std::string restoreFailure;      // followed by the system's error
        std::function<void(HookJson&)> merge;
    };

    // What is on disk, for the diagnostic records.
    struct Reading {
        bool targetExists = false;
        bool snapshotExists = false;
        bool markerExists = false;
        std::optional<HookJson> root;  // the target file when it reads as a JSON object
    };

    explicit CursorLeverSync(Config config);
    // The sync of `targetPath` in ~/.cursor, with its marker `markerName` beside it;
    // `what` names the file in the explanations.
    static CursorLeverSync inCursorFolder(std::string typeName, std::string targetPath, const char* markerName,
                                          const std::string& what, std::string writeFailureSuffix,
                                          std::function<void(HookJson&)> merge);

    // The names of a debug record's path, exists and marker keys.
    struct RecordKeys {
        const char* path;
        const char* exists;
        const char* marker;
    };
    // The reading's path and presence flags under `keys` (the snapshot as "lever0SnapshotBakExists").
    HookJson diagnosticRecord(const Reading& reading, const RecordKeys& keys) const;

    const std::string& targetPath() const { return m_config.targetPath; }
    std::string snapshotPath() const;  // target + ".qivlet.lever0.bak"

    void applyRelaxed(ExclusiveLock::Clock::time_point lockBy) const;
    void restoreIfNeeded(ExclusiveLock::Clock::time_point lockBy) const;
    Reading read() const;

    // Array elements that are strings, in order; anything else gives an empty list.
    static std::vector<std::string> stringArray(const HookJson& value);
    // `entries` appended to `list` in order, each one only when it is not there yet.
    static std::vector<std::string> withEntries(std::vector<std::string> list, const std::vector<std::string>& entries);

private:
    void explain(const std::string& text) const;
    Config m_config;
};
