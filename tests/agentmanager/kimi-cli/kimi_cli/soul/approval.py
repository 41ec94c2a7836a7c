from __future__ import annotations

import uuid
from dataclasses import dataclass, field
from typing import Literal

type Response = Literal["approve", "approve_for_session", "reject"]


@dataclass
class ApprovalResult:
    approved: bool


@dataclass
class ApprovalState:
    yolo: bool = False
    afk: bool = False
    auto_approve_actions: set = field(default_factory=set)


class Approval:
    def __init__(self, state: ApprovalState):
        self._state = state

    def is_afk(self) -> bool:
        return self._state.afk

    def is_auto_approve(self) -> bool:
        return self._state.yolo or self._state.afk

    def request(self, action: str, tool_call) -> ApprovalResult:
        request_id = uuid.uuid4()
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

        # Stands for asking the user, who declines here.
        del request_id
        return ApprovalResult(approved=False)
