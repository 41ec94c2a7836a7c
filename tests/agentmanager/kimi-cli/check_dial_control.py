"""Runs the patched stand-in Kimi CLI modules against a daemon socket and prints
what they decided, as one JSON object.

check_dial_control.py <site-packages folder> <socket path>
"""
import importlib.util
import json
import sys
import types

site_packages, socket_path = sys.argv[1], sys.argv[2]
sys.path.insert(0, site_packages)


def load(name, path):
    with open(path, encoding="utf-8") as f:
        source = f.read()
    if sys.version_info < (3, 12):
        # The "type X = ..." statement of newer interpreters, as a plain assignment.
        source = source.replace("\ntype Response = ", "\nResponse = ")
    spec = importlib.util.spec_from_loader(name, loader=None, origin=path)
    module = importlib.util.module_from_spec(spec)
    module.__file__ = path
    sys.modules[name] = module
    exec(compile(source, path, "exec"), module.__dict__)
    return module


import kimi_cli.soul  # noqa: E402
from kimi_cli import telemetry, wire  # noqa: E402

approval = load("kimi_cli.soul.approval", site_packages + "/kimi_cli/soul/approval.py")
slash = load("kimi_cli.soul.slash", site_packages + "/kimi_cli/soul/slash.py")
# The socket comes from the environment ($QIVLET_AGENT_SOCKET), as the hooks take it.
assert approval._QIVLET_SOCKET_PATH == socket_path, approval._QIVLET_SOCKET_PATH

call = types.SimpleNamespace(function=types.SimpleNamespace(name="Shell"))


def decide(**state):
    telemetry.tracked.clear()
    result = approval.Approval(approval.ApprovalState(**state)).request("run command", call)
    modes = [t["approval_mode"] for t in telemetry.tracked if t["tool_name"] == "Shell"]
    return [result.approved, modes]


report = {
    "override": approval.get_qivlet_approval_override(force_refresh=True),
    "yolo": decide(yolo=True),
    "afk": decide(afk=True),
    "session": decide(auto_approve_actions={"run command"}),
    "plain": decide(),
}

soul = types.SimpleNamespace(yolo=False)
wire.sent.clear()
slash.yolo(soul, "")
report["slash"] = [soul.yolo, wire.sent]

# The cache: within 0.35 s a call that does not force gets the last answer, later
# ones ask again.
now = [1000.0]
approval.time = types.SimpleNamespace(monotonic=lambda: now[0])
first = approval.get_qivlet_approval_override(force_refresh=True)
approval._QIVLET_SOCKET_PATH = socket_path + ".gone"
now[0] += 0.3
cached = approval.get_qivlet_approval_override()
now[0] += 0.1
fresh = approval.get_qivlet_approval_override()
report["cache"] = [first == cached, fresh]

print(json.dumps(report, ensure_ascii=False, sort_keys=True))
