#!/usr/bin/env python3
"""Splits a callgrind profile (event Ir) between the plug-in and its host.

    callgrind_objects.py PROFILE PLUGIN_NAME HOST_NAME[,HOST_NAME...] [OBJECTS]

The plug-in's own instructions are those run while the plug-in has control:
its own code and the C and C++ libraries and allocator it calls, without
the host functions it calls back (every call from the plug-in's object file
into a host object file). Prints "TOTAL PLUGIN HOST CALLBACKS": the whole
process's instructions, the plug-in's own, the rest (the host's) and, of the
host's, the callbacks the plug-in made; each divided by OBJECTS when given.
"""
import re
import sys

NAME = re.compile(r"^(ob|cob|fn|cfn|cfi|cfl|fl|fi|fe)=\((\d+)\)(?: (.*))?$")


def split(path, plugin, hosts):
    names = {}
    total = entered = called_back = 0
    ob = cob = None
    pending = None  # (caller object, callee object) of the last calls= line
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = NAME.match(line)
            if m:
                kind, ident, name = m.groups()
                if kind in ("ob", "cob"):
                    if name:
                        names[ident] = name.strip()
                    if kind == "ob":
                        ob = names.get(ident, ident)
                    else:
                        cob = names.get(ident, ident)
                continue
            if line.startswith("calls="):
                pending = (ob, cob or ob)
                cob = None
                continue
            if line.startswith("summary:") or line.startswith("totals:"):
                total = int(line.split()[1])
                continue
            if pending and line[:1].isdigit() or pending and line[:1] in "+-*":
                caller, callee = pending
                pending = None
                cost = int(line.split()[1])
                in_plugin = [x.endswith("/" + plugin) for x in (caller, callee)]
                if not in_plugin[0] and in_plugin[1]:
                    entered += cost
                elif in_plugin[0] and any(callee.endswith("/" + h) for h in hosts):
                    called_back += cost
    own = entered - called_back
    return total, own, total - own, called_back


def main(args):
    if len(args) not in (3, 4):
        sys.exit(__doc__)
    figures = split(args[0], args[1], args[2].split(","))
    objects = int(args[3]) if len(args) == 4 else 1
    print(" ".join(f"{x / objects:.0f}" for x in figures))


if __name__ == "__main__":
    main(sys.argv[1:])
