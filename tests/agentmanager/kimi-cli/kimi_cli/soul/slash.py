from kimi_cli import logger
from kimi_cli.wire import TextPart, wire_send


def yolo(soul, args: str):
    # Inspect only the yolo flag: afk is independent and is toggled by /afk.
    soul.yolo = not soul.yolo
    logger.info("yolo toggled")
    wire_send(TextPart(text="yolo on" if soul.yolo else "yolo off"))
