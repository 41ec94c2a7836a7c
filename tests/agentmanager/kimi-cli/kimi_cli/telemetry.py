tracked = []


def track(event, **fields):
    tracked.append({"event": event, **fields})
