#pragma once

#include <QString>

#include <optional>

// What the application knows of itself, as a bundle's information values tell it
// elsewhere: its display name, its name, its short version and its build number,
// each of which may be missing. The program's own values are fixed when it is
// built; views that show them take one injected, so every fallback can be tried.
struct BundleInfo {
    std::optional<QString> displayName;
    std::optional<QString> name;
    std::optional<QString> shortVersion;
    std::optional<QString> build;

    bool operator==(const BundleInfo&) const = default;

    // This program's values: its product names, the project's version and the
    // build number it was configured with (none when the build set no number).
    static const BundleInfo& main();
};
