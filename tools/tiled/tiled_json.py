"""JSON written byte for byte as Tiled 1.8 writes its maps (.tmj) and tilesets (.tsj).

A file that a tool writes and a designer then saves from the editor must not change in every
byte, or no diff can show what the designer did. Tiled 1.8 writes its JSON formats with its own
writer, not with a standard library's, and this is its layout:

- keys in sorted order; an object opens on the line of its key at the top level ("{ " and the
  first key) and on a line of its own below it further in, indented four spaces a level, its
  keys one space deeper; a list stays on one line, its items joined by ", ", objects in it each
  opening on their own line;
- "key":value with no space; numbers as C's %.15g; "/" escaped as "\\/", and every character
  outside printable ASCII as \\uXXXX;
- no newline at the end of the file.

tools/tiled/check_with_tiled.py (run by ctest where Tiled is installed) has Tiled itself write
every file the tools made again and checks that not one byte moves.
"""

INDENT = "    "

_ESCAPES = {'"': '\\"', "\\": "\\\\", "/": "\\/", "\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r", "\t": "\\t"}


def _string(s):
    out = ['"']
    for ch in s:
        if ch in _ESCAPES:
            out.append(_ESCAPES[ch])
        elif " " <= ch <= "~":
            out.append(ch)
        else:
            data = ch.encode("utf-16-be")
            for i in range(0, len(data), 2):
                out.append("\\u%02x%02x" % (data[i], data[i + 1]))
    out.append('"')
    return "".join(out)


def _number(v):
    if isinstance(v, int):
        return str(v)
    return "%.15g" % v


def _write(v, depth, out):
    if isinstance(v, dict):
        indent = INDENT * depth
        out.append("\n" + indent + "{\n" if depth else "{")
        for i, key in enumerate(sorted(v)):
            if i:
                out.append(",\n")
            out.append(indent + " " + _string(key) + ":")
            _write(v[key], depth + 1, out)
        out.append("\n" + indent + "}")
    elif isinstance(v, (list, tuple)):
        out.append("[")
        for i, item in enumerate(v):
            if i:
                out.append(", ")
            _write(item, depth + 1, out)
        out.append("]")
    elif v is True:
        out.append("true")
    elif v is False:
        out.append("false")
    elif v is None:
        out.append("null")
    elif isinstance(v, (int, float)):
        out.append(_number(v))
    elif isinstance(v, str):
        out.append(_string(v))
    else:
        raise TypeError("cannot write %r as Tiled JSON" % (v,))


def dumps(value):
    out = []
    _write(value, 0, out)
    return "".join(out)
