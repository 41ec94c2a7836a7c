#!/usr/bin/env python3
"""A scripted model on 127.0.0.1 for running Claude Code and Codex offline.

It speaks the streamed Anthropic Messages API (POST /v1/messages) and the streamed
OpenAI Responses API (POST /v1/responses). Each conversation is answered from the
script in the state file: the first model turn of a conversation asks to run the
shell command given there; once a tool result is in the conversation the model ends
the turn with a short text. Every request is appended to the log as one JSON line,
so the check can read what the tool sent back (the command's output or a refusal).

usage: scripted_model.py --port-file FILE --log FILE --command-file FILE
"""

import argparse
import json
import sys
import threading
import uuid
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Script:
    def __init__(self, command_file, log_file):
        self.command_file = command_file
        self.log_file = log_file
        self.lock = threading.Lock()

    def command(self):
        try:
            with open(self.command_file, encoding="utf-8") as f:
                return f.read().strip()
        except OSError:
            return ""

    def log(self, record):
        with self.lock, open(self.log_file, "a", encoding="utf-8") as f:
            f.write(json.dumps(record, ensure_ascii=False) + "\n")


def sse(event, data):
    return ("event: %s\ndata: %s\n\n" % (event, json.dumps(data))).encode()


def anthropic_has_tool_result(body):
    """Whether the latest message answers a tool call (a new prompt asks again)."""
    messages = body.get("messages") or [{}]
    content = messages[-1].get("content")
    if not isinstance(content, list):
        return False
    blocks = [b for b in content if isinstance(b, dict)]
    # After a refusal the next prompt comes in the same message as the tool's result.
    prompted = any(b.get("type") == "text" and not b.get("text", "").startswith("[Request interrupted") for b in blocks)
    return any(b.get("type") == "tool_result" for b in blocks) and not prompted


def anthropic_tool(body):
    names = [t.get("name") for t in body.get("tools", []) if isinstance(t, dict)]
    return "Bash" if "Bash" in names else None


def anthropic_stream(body, command):
    message_id = "msg_" + uuid.uuid4().hex[:20]
    model = body.get("model", "scripted")
    out = [sse("message_start", {"type": "message_start", "message": {
        "id": message_id, "type": "message", "role": "assistant", "model": model, "content": [],
        "stop_reason": None, "stop_sequence": None,
        "usage": {"input_tokens": 10, "output_tokens": 1}}})]
    tool = anthropic_tool(body)
    if tool and command and not anthropic_has_tool_result(body):
        tool_id = "toolu_" + uuid.uuid4().hex[:20]
        out.append(sse("content_block_start", {"type": "content_block_start", "index": 0, "content_block": {
            "type": "tool_use", "id": tool_id, "name": tool, "input": {}}}))
        args = json.dumps({"command": command, "description": "Run the scripted command"})
        out.append(sse("content_block_delta", {"type": "content_block_delta", "index": 0, "delta": {
            "type": "input_json_delta", "partial_json": args}}))
        out.append(sse("content_block_stop", {"type": "content_block_stop", "index": 0}))
        stop = "tool_use"
    else:
        out.append(sse("content_block_start", {"type": "content_block_start", "index": 0, "content_block": {
            "type": "text", "text": ""}}))
        out.append(sse("content_block_delta", {"type": "content_block_delta", "index": 0, "delta": {
            "type": "text_delta", "text": "Done."}}))
        out.append(sse("content_block_stop", {"type": "content_block_stop", "index": 0}))
        stop = "end_turn"
    out.append(sse("message_delta", {"type": "message_delta", "delta": {"stop_reason": stop, "stop_sequence": None},
                                     "usage": {"output_tokens": 5}}))
    out.append(sse("message_stop", {"type": "message_stop"}))
    return b"".join(out)


def responses_has_tool_output(body):
    """Whether the latest input item answers a tool call (a new prompt asks again)."""
    items = [i for i in (body.get("input") or []) if isinstance(i, dict)]
    return bool(items) and items[-1].get("type") in ("function_call_output", "custom_tool_call_output")


def responses_tool_call(body, command):
    names = {}
    for tool in body.get("tools", []) or []:
        if isinstance(tool, dict):
            names[tool.get("name")] = tool
    if "exec_command" in names:
        return "exec_command", {"cmd": command, "sandbox_permissions": "require_escalated",
                                "justification": "Run the scripted command?"}
    if "shell_command" in names:
        return "shell_command", {"command": command, "sandbox_permissions": "require_escalated",
                                 "justification": "Run the scripted command?"}
    if "shell" in names:
        return "shell", {"command": ["bash", "-lc", command], "sandbox_permissions": "require_escalated",
                         "justification": "Run the scripted command?"}
    return None, None


def responses_stream(body, command):
    response_id = "resp_" + uuid.uuid4().hex[:20]
    model = body.get("model", "scripted")
    out = [sse("response.created", {"type": "response.created", "response": {"id": response_id, "model": model}})]
    name, args = (None, None)
    if command and not responses_has_tool_output(body):
        name, args = responses_tool_call(body, command)
    if name:
        item = {"type": "function_call", "id": "fc_" + uuid.uuid4().hex[:16], "call_id": "call_" + uuid.uuid4().hex[:16],
                "name": name, "arguments": json.dumps(args)}
    else:
        item = {"type": "message", "id": "msg_" + uuid.uuid4().hex[:16], "role": "assistant", "status": "completed",
                "content": [{"type": "output_text", "text": "Done.", "annotations": []}]}
    out.append(sse("response.output_item.added", {"type": "response.output_item.added", "output_index": 0, "item": item}))
    out.append(sse("response.output_item.done", {"type": "response.output_item.done", "output_index": 0, "item": item}))
    out.append(sse("response.completed", {"type": "response.completed", "response": {
        "id": response_id, "model": model, "output": [item],
        "usage": {"input_tokens": 10, "input_tokens_details": {"cached_tokens": 0}, "output_tokens": 5,
                  "output_tokens_details": {"reasoning_tokens": 0}, "total_tokens": 15}}}))
    return b"".join(out)


def make_handler(script):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def reply(self, status, content_type, payload):
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            self.wfile.write(payload)

        def do_GET(self):
            if self.path.rstrip("/").endswith("/models"):
                self.reply(200, "application/json", json.dumps({"object": "list", "data": [
                    {"id": "scripted", "object": "model"}], "models": []}).encode())
            else:
                self.reply(404, "application/json", b"{}")

        def do_HEAD(self):
            self.reply(200, "text/plain", b"")

        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            raw = self.rfile.read(length) if length else b""
            try:
                body = json.loads(raw or b"{}")
            except ValueError:
                body = {}
            path = self.path.split("?")[0]
            script.log({"path": path, "body": body})
            command = script.command()
            if path.endswith("/messages/count_tokens"):
                self.reply(200, "application/json", b'{"input_tokens": 10}')
            elif path.endswith("/messages"):
                if body.get("stream"):
                    self.reply(200, "text/event-stream", anthropic_stream(body, command))
                else:
                    self.reply(200, "application/json", json.dumps({
                        "id": "msg_1", "type": "message", "role": "assistant", "model": body.get("model", "scripted"),
                        "content": [{"type": "text", "text": "Done."}], "stop_reason": "end_turn",
                        "usage": {"input_tokens": 1, "output_tokens": 1}}).encode())
            elif path.endswith("/responses"):
                self.reply(200, "text/event-stream", responses_stream(body, command))
            else:
                self.reply(404, "application/json", b"{}")

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--command-file", required=True)
    options = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0), make_handler(Script(options.command_file, options.log)))
    with open(options.port_file, "w") as f:
        f.write(str(server.server_address[1]))
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
