#pragma once

#include "agentmanager/KimiCliPatchTargets.h"
#include "agentmanager/SourceAnchorPatch.h"

#include <QString>

#include <optional>

// The dial-control patch of an installed Kimi CLI: approval.py learns to ask the
// agent daemon for the lever before each approval (automatic approves at once,
// manual turns yolo, afk and session approvals off; no answer keeps Kimi's own
// behaviour), and slash.py's /yolo says that the lever is in charge. The inserted
// Python asks "approval_status" on the socket the environment names
// ($QIVLET_AGENT_SOCKET, else /tmp/qivlet.sock), as the hooks do, and believes only
// a peer of its own user. A file patched by an earlier build (which always asked
// /tmp/qivlet.sock) is brought to this patch.
namespace KimiCliDialControlPatch {

inline constexpr char kApprovalMarker[] = "_QIVLET_SOCKET_PATH = os.environ.get(\"QIVLET_AGENT_SOCKET\") or \"/tmp/qivlet.sock\"";
inline constexpr char kEarlierApprovalMarker[] = "_QIVLET_SOCKET_PATH = \"/tmp/qivlet.sock\"";
// The Kimi CLI releases whose approval code the anchors were taken from.
inline constexpr char kWrittenFor[] = "1.49.0 之前的版本";
inline constexpr char kSlashMarker[] = "from kimi_cli.soul.approval import get_qivlet_approval_override";

const SourceAnchorPatch& approvalPy();
// The approval.py patch of the earlier builds.
const SourceAnchorPatch& earlierApprovalPy();
const SourceAnchorPatch& slashPy();

// Patches both files (slash.py only once approval.py is patched): the empty text on
// success, else the user's message. Never fails outward.
QString patchInstalled(const std::optional<KimiCliPatchTargets>& targets);
// Undoes both patches: always a text for the user.
QString undoInstalled(const std::optional<KimiCliPatchTargets>& targets);

}  // namespace KimiCliDialControlPatch
