"""Output steps that every generator shares."""

import os


def write_atomically(path, data):
    """Writes bytes through a temporary file renamed over the target, so a failed run leaves the old file."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
