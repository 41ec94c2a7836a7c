# Stand-in of the Kimi CLI package, written for these tests: just what the patched
# modules touch.
import logging

logger = logging.getLogger("kimi_cli")
