#pragma once

// Outcome of patching one source file of the installed Kimi CLI; both are success.
enum class KimiCliPatchStatus {
    alreadyPatched,  // the file held its marker; nothing was written
    patchedNow,
};
