sent = []


class TextPart:
    def __init__(self, text):
        self.text = text


def wire_send(part):
    sent.append(part.text)
