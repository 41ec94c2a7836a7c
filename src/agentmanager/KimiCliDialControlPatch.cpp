/*
 * Holds the Python text put into an installed Kimi CLI, and applies or reverses it. The raw
 * literals serve as anchors, the text looked for in Kimi's sources, and as insertions; the
 * replacement lists pair them up for SourceAnchorPatch. patchInstalled() changes approval.py and
 * then slash.py, while undoInstalled() goes the other way, because slash.py imports a function
 * that only the patched approval.py defines. A second approval patch describes what earlier builds
 * inserted, so that their files can be renewed or restored.
 */
#include "agentmanager/KimiCliDialControlPatch.h"

#include "agentmanager/AgentManagerLog.h"
#include "foundation/AtomicFile.h"

namespace KimiCliDialControlPatch {

namespace {

// A raw literal below starts with a line break that only keeps it readable.
QByteArray text(const char* raw) { return QByteArray(raw).mid(1); }

// An anchor: it has to match Kimi's source character for character, line break included, since the
// module block is inserted right behind it.
const char* const kResponseLine = R"PY(
type Response = Literal["approve", "approve_for_session", "reject"]
)PY";

// Python added at module level of approval.py. It sends one line to the daemon's socket and reads
// until a line break or the end. A failed connection, a time-out, another user's socket or a
// malformed reply gives None, which leaves the decision to Kimi. switchState 0 means automatic and
// any other integer manual; bool is ruled out by name because Python counts it as an int, so false
// would otherwise pass as 0. None is cached like an answer, but the calls inserted below ask
// afresh.
const char* const kModuleBlock = R"PY(
_QIVLET_SOCKET_PATH = os.environ.get("QIVLET_AGENT_SOCKET") or "/tmp/qivlet.sock"
_QIVLET_APPROVAL_CACHE_TTL_S = 0.35
_qivlet_cache_at = 0.0
_qivlet_cache_value = None


def _load_qivlet_override_uncached():
    """The keyboard lever as the Qivlet agent daemon reports it, or None."""
    import struct

    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as sock:
            sock.settimeout(2.0)
            sock.connect(_QIVLET_SOCKET_PATH)
            # Only a daemon of this user may steer approvals.
            if hasattr(socket, "SO_PEERCRED"):
                creds = sock.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
                peer_uid = struct.unpack("3i", creds)[1]
            else:
                peer_uid = os.stat(_QIVLET_SOCKET_PATH).st_uid
            if peer_uid != os.getuid():
                return None
            sock.sendall(b'{"cmd":"approval_status"}\n')
            chunks = []
            while True:
                chunk = sock.recv(4096)
                if not chunk:
                    break
                chunks.append(chunk)
                if b"\n" in chunk:
                    break
    except OSError:
        return None
    reply_text = b"".join(chunks).decode("utf-8", errors="ignore").strip()
    if not reply_text:
        return None
    try:
        reply = json.loads(reply_text)
    except ValueError:
        return None
    if not isinstance(reply, dict):
        return None
    switch_state = reply.get("switchState")
    if isinstance(switch_state, bool) or not isinstance(switch_state, int):
        return None
    return {
        "switch_state": switch_state,
        "is_auto": switch_state == 0,
        "mode_label": "auto" if switch_state == 0 else "manual",
    }


def get_qivlet_approval_override(*, force_refresh=False):
    global _qivlet_cache_at, _qivlet_cache_value
    now = time.monotonic()
    if not force_refresh and now - _qivlet_cache_at < _QIVLET_APPROVAL_CACHE_TTL_S:
        return _qivlet_cache_value
    _qivlet_cache_value = _load_qivlet_override_uncached()
    _qivlet_cache_at = now
    return _qivlet_cache_value
)PY";

// Kimi's two shortcuts past the approval question, yolo or afk and session approvals. The text is
// both the anchor and the base of its guarded form, so spacing matters here.
const char* const kEarlyApprovals = R"PY(
        if self.is_auto_approve():
            from kimi_cli.telemetry import track

            track(
                "tool_approved",
                tool_name=tool_call.function.name,
                approval_mode="afk" if self.is_afk() else "yolo",
            )
            return ApprovalResult(approved=True)

        if action in self._state.auto_approve_actions:
            from kimi_cli.telemetry import track

            track(
                "tool_approved",
                tool_name=tool_call.function.name,
                approval_mode="auto_session",
            )
            return ApprovalResult(approved=True)
)PY";

// Runs ahead of the shortcuts. An automatic lever returns an approval at once; a manual one sets
// qivlet_manual_lock, which switches both shortcuts off. Without an answer the lock stays False
// and the shortcuts act as before. The indentation has to fit the method body it is inserted into.
const char* const kLeverBranch = R"PY(
        qivlet_manual_lock = False
        qivlet_override = get_qivlet_approval_override(force_refresh=True)
        if qivlet_override is not None:
            if qivlet_override["is_auto"]:
                from kimi_cli.telemetry import track

                track(
                    "tool_approved",
                    tool_name=tool_call.function.name,
                    approval_mode="qivlet_dial_auto",
                )
                return ApprovalResult(approved=True)
            qivlet_manual_lock = True

)PY";

const char* const kYoloComment = R"PY(
    # Inspect only the yolo flag: afk is independent and is toggled by /afk.
)PY";

// Goes in front of the yolo comment and returns once the message is sent, so the code after it
// does not run while the lever answers. Without an answer the command carries on as usual.
const char* const kLeverCheck = R"PY(
    qivlet_override = get_qivlet_approval_override(force_refresh=True)
    if qivlet_override is not None:
        qivlet_mode_label = "自动批准" if qivlet_override["is_auto"] else "手动批准"
        wire_send(
            TextPart(
                text=f"Qivlet 拨杆接管中：当前为{qivlet_mode_label}。"
                "请直接拨动键盘上的物理拨杆切换；`/yolo` 不会覆盖拨杆。"
            )
        )
        return

)PY";

// Takes off the line break that ends a raw literal; the text must not be empty. An anchor cut this
// way stops at the end of its last line, so the break in the file stays where it is.
QByteArray withoutLastBreak(QByteArray text)
{
    text.chop(1);
    return text;
}

const QByteArray kImports = "import json\nimport os\nimport socket\nimport time\nimport uuid\n";
// This list has no os, because the earlier block imported it inside its function.
const QByteArray kEarlierImports = "import json\nimport socket\nimport time\nimport uuid\n";

// The order of the pairs matters: earlierApprovalReplacements() changes the first two by index.
QList<SourceAnchorPatch::Replacement> approvalReplacements()
{
    const QByteArray early = withoutLastBreak(text(kEarlyApprovals));
    QByteArray locked = early;
    // Both shortcuts get the lock as an extra condition. With a manual lever neither can approve,
    // so the request goes on to the code behind them; with the lock False the conditions mean what
    // they did before.
    locked.replace("        if self.is_auto_approve():", "        if not qivlet_manual_lock and self.is_auto_approve():");
    locked.replace("        if action in self._state.auto_approve_actions:",
                   "        if not qivlet_manual_lock and action in self._state.auto_approve_actions:");
    const QByteArray response = text(kResponseLine);
    return {
        {"import uuid\n", kImports},
        {response, response + '\n' + text(kModuleBlock)},
        {early, text(kLeverBranch) + locked},
    };
}

QList<SourceAnchorPatch::Replacement> slashReplacements()
{
    const QByteArray comment = withoutLastBreak(text(kYoloComment));
    // The inserted import line is itself the marker of this patch, and it brings in the function
    // that the lever check calls.
    return {
        {"from kimi_cli import logger\n", QByteArray("from kimi_cli import logger\n") + kSlashMarker + '\n'},
        {comment, text(kLeverCheck) + comment},
    };
}

// What the earlier builds inserted: the same, asking /tmp/qivlet.sock whatever the environment said.
QList<SourceAnchorPatch::Replacement> earlierApprovalReplacements()
{
    QList<SourceAnchorPatch::Replacement> pairs = approvalReplacements();
    // Index 0 is the import list and index 1 the module block. The lever branch at index 2 is the
    // same in both patches.
    pairs[0].replacement = kEarlierImports;
    pairs[1].replacement.replace(kApprovalMarker, kEarlierApprovalMarker);
    // Makes up for the os import missing at the top of the file, since the function calls os.stat
    // and os.getuid.
    pairs[1].replacement.replace("    import struct\n", "    import os\n    import struct\n");
    return pairs;
}

QString reinstallHint() { return QStringLiteral("\n\n你可在确认 `kimi` 可执行后，再安装一次 Kimi 的 Hook 重试。"); }

// The message for source code that lacks an anchor. A new attempt would meet the same code, so it
// tells the user to wait for support instead of adding reinstallHint(). Without a known release it
// speaks of the local kimi-cli.
QString unsupportedRelease(const KimiCliPatchTargets& targets, const QString& why)
{
    const QString release = targets.release.isEmpty() ? QStringLiteral("本机的 kimi-cli") : QStringLiteral("kimi-cli ") + targets.release;
    return QStringLiteral("Kimi Hooks 已写入 ~/.kimi/config.toml，键盘灯会跟着 Kimi CLI 亮；但拨杆接管补丁是按 kimi-cli ")
           + QString::fromUtf8(kWrittenFor) + QStringLiteral("写的，") + release
           + QStringLiteral(" 的审批代码已不同（") + why + QStringLiteral("），暂不支持这个版本：补丁没有打，它的文件未改动，"
                                                         "审批仍由 Kimi CLI 自己决定。重试不会有用，请等 Qivlet 支持这个版本。");
}

}  // namespace

const SourceAnchorPatch& approvalPy()
{
    static const SourceAnchorPatch patch(kApprovalMarker, approvalReplacements(), QStringLiteral("kimi_cli/soul/approval.py"));
    return patch;
}

const SourceAnchorPatch& earlierApprovalPy()
{
    static const SourceAnchorPatch patch(kEarlierApprovalMarker, earlierApprovalReplacements(),
                                         QStringLiteral("kimi_cli/soul/approval.py"));
    return patch;
}

const SourceAnchorPatch& slashPy()
{
    static const SourceAnchorPatch patch(kSlashMarker, slashReplacements(), QStringLiteral("kimi_cli/soul/slash.py"));
    return patch;
}

QString patchInstalled(const std::optional<KimiCliPatchTargets>& targets)
{
    if (!targets)
        return QStringLiteral("Kimi Hooks 已写入 ~/.kimi/config.toml，但**未找到可重打补丁的本机 kimi-cli 安装**。\n\n"
                              "请确认终端里存在 `kimi` 命令；确认后再安装一次 Kimi 的 Hook，即可重试拨杆接管补丁。");
    // A file the earlier patch changed is brought to this one; one changed by hand since is left alone.
    SourceAnchorPatch::Outcome outcome = approvalPy().patchFile(targets->approvalPyPath, &earlierApprovalPy());
    // If slash.py then fails, approval.py stays patched. That works by itself, as nothing inserted
    // there needs slash.py.
    if (outcome.ok())
        outcome = slashPy().patchFile(targets->slashPyPath);
    if (!outcome.ok()) {
        qCCritical(lcAgentManager, "patchInstalledKimiCliForQivletDialControl: %s", qUtf8Printable(outcome.error));
        if (outcome.anchorMissing)
            return unsupportedRelease(*targets, outcome.error);
        return QStringLiteral("Kimi Hooks 已写入 ~/.kimi/config.toml，但**本机 kimi-cli 拨杆接管补丁未完成**：\n") + outcome.error
               + reinstallHint();
    }
    qCInfo(lcAgentManager, "Kimi CLI dial-control patch ensured at %s", qUtf8Printable(targets->sourceHint));
    return {};
}

QString undoInstalled(const std::optional<KimiCliPatchTargets>& targets)
{
    if (!targets)
        return QStringLiteral("未找到本机 kimi-cli 安装，没有可还原的拨杆接管补丁。");
    // slash.py first: it imports what approval.py provides.
    const SourceAnchorPatch::Undone slash = slashPy().undoFile(targets->slashPyPath);
    // The text in the file decides which patch to reverse. The earlier marker has a quote right
    // after the equals sign where the current one has os.environ, so a file of the current patch
    // does not match it. A file that cannot be read goes to the current patch.
    const std::optional<QByteArray> approvalText = AtomicFile::read(targets->approvalPyPath);
    const SourceAnchorPatch& approvalPatch =
        approvalText && approvalText->contains(kEarlierApprovalMarker) ? earlierApprovalPy() : approvalPy();
    // While slash.py could not be restored it may still import the override function, so
    // approval.py is then left as it is.
    const SourceAnchorPatch::Undone approval =
        slash.ok ? approvalPatch.undoFile(targets->approvalPyPath) : SourceAnchorPatch::Undone{};
    if (!slash.ok || !approval.ok) {
        const QString error = slash.ok ? approval.error : slash.error;
        qCCritical(lcAgentManager, "undoKimiCliDialControlPatch: %s", qUtf8Printable(error));
        return QStringLiteral("拨杆接管补丁未能完全还原：\n") + error;
    }
    if (!slash.changed && !approval.changed)
        return QStringLiteral("本机 kimi-cli 未打拨杆接管补丁，无需还原。");
    qCInfo(lcAgentManager, "Kimi CLI dial-control patch undone at %s", qUtf8Printable(targets->sourceHint));
    return QStringLiteral("已还原本机 kimi-cli 的拨杆接管补丁（") + targets->sourceHint
           + QStringLiteral("）。请完全关闭并重新打开一次 kimi。");
}

}  // namespace KimiCliDialControlPatch
