"""Output steps that every generator shares."""

import os


def write_atomically(path, data):
    """Writes bytes through a temporary file renamed over the target, so a failed run leaves the old file."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def read_committed(path):
    """The committed output's bytes, or None when it cannot be read."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def write_juce_json(value, json_string, level=0, indent=2, newline="\r\n"):
    """JSON laid out as juce::JSON::toString writes it (two-space indent, CR LF); texts go through json_string."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, str):
        return json_string(value)
    inner = " " * (level + indent)
    if isinstance(value, list):
        if not value:
            return "[]"
        items = [inner + write_juce_json(v, json_string, level + indent, indent, newline) for v in value]
        return "[" + newline + ("," + newline).join(items) + newline + " " * level + "]"
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [inner + json_string(k) + ": " + write_juce_json(v, json_string, level + indent, indent, newline)
                 for k, v in value.items()]
        return "{" + newline + ("," + newline).join(items) + newline + " " * level + "}"
    raise TypeError("cannot write %r" % (value,))
