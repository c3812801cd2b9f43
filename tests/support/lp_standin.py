"""A stand-in for the System V LP print service's commands in the tests.

The tests' tree has no LP service, so its six commands (lpadmin, accept,
reject, enable, disable, lpstat) and the copy program /bin/cp are small
wrappers that run this script as:

    lp_standin.py COMMAND_PATH [arguments...]

COMMAND_PATH is the path the caller ran (its argv[0]); its last part names the
command. The spooler's state lives in the test's root ($QUORLIN_TEST_ROOT):

    var/lp-standin/state.json  queues (accepting, enabled, requests, device,
                               content types, model, options) and the knobs
    var/lp-standin/calls.log   one line per call: "ruid euid suid", then every
                               argument (argv[0] first), each field after a
                               0x1f byte, with "\\" and line ends escaped
    usr/lib/lp/model/NAME      the interface models lpadmin -m accepts

The test drives it with:

    lp_standin.py control fail COMMAND STATUS TEXT   COMMAND prints TEXT, exits STATUS
    lp_standin.py control request QUEUE              one more request queued
    lp_standin.py control warning TEXT               lpstat's first line is TEXT
    lp_standin.py control queue QUEUE                an existing LP queue
    lp_standin.py control show QUEUE                 "key=value" lines, nothing if unknown
    lp_standin.py control delay COMMAND SECONDS      COMMAND waits SECONDS after its log line

Texts and exit statuses follow the System V commands: messages
"UX:cmd: ERROR: ..." and status 1 for unknown destinations and bad models.
"""

import json
import os
import sys
import time

SEPARATOR = "\x1f"


def root():
    base = os.environ.get("QUORLIN_TEST_ROOT")
    if not base:
        sys.stderr.write("lp_standin: QUORLIN_TEST_ROOT is not set\n")
        sys.exit(2)
    return base


def state_dir():
    path = os.path.join(root(), "var", "lp-standin")
    os.makedirs(path, exist_ok=True)
    return path


def load():
    try:
        with open(os.path.join(state_dir(), "state.json"), encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        return {"queues": {}, "fail": {}, "warning": None, "next_request": 1}


def save(state):
    path = os.path.join(state_dir(), "state.json")
    with open(path + ".new", "w", encoding="utf-8") as f:
        json.dump(state, f)
    os.replace(path + ".new", path)


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")


def log_call(argv):
    uids = " ".join(str(u) for u in os.getresuid())
    fields = [uids] + [escape(a) for a in argv]
    with open(os.path.join(state_dir(), "calls.log"), "a", encoding="utf-8") as f:
        f.write(SEPARATOR.join(fields) + "\n")


def new_queue():
    # A System V printer starts rejecting requests and disabled.
    return {"accepting": False, "enabled": False, "requests": [], "device": "",
            "content_types": "", "model": "", "options": [], "reason": ""}


def options(args, with_value, attached_only=""):
    """System V option parsing: "-xQ" and "-x Q" alike; letters in
    attached_only take only an attached value (lpstat's optional lists)."""
    found, operands = [], []
    i = 0
    while i < len(args):
        arg = args[i]
        if len(arg) >= 2 and arg[0] == "-" and arg[1] in with_value + attached_only:
            if len(arg) > 2 or arg[1] in attached_only:
                found.append((arg[1], arg[2:]))
            elif i + 1 < len(args):
                i += 1
                found.append((arg[1], args[i]))
            else:
                return None, None
        elif arg.startswith("-") and len(arg) > 1:
            found.append((arg[1:], ""))
        else:
            operands.append(arg)
        i += 1
    return found, operands


def usage(cmd):
    print(f"UX:{cmd}: ERROR: Incorrect usage.")
    return 1


def non_existent(cmd, name):
    print(f'UX:{cmd}: ERROR: Destination "{name}" non-existent.')
    return 1


def lpadmin(state, args):
    found, operands = options(args, "pvImoxd")
    if found is None or operands:
        return usage("lpadmin")
    given = dict(found)
    if "x" in given:
        name = given["x"]
        if name not in state["queues"]:
            return non_existent("lpadmin", name)
        del state["queues"][name]
        return 0
    if "p" not in given:
        return usage("lpadmin")
    name = given["p"]
    queue = state["queues"].get(name)
    if queue is None and "v" not in given:
        print(f'UX:lpadmin: ERROR: A new printer "{name}" needs a device (-v).')
        return 1
    if "m" in given:
        model = os.path.join(root(), "usr", "lib", "lp", "model", given["m"])
        if not os.path.isfile(model):
            print(f'UX:lpadmin: ERROR: The model "{given["m"]}" does not exist.')
            return 1
    queue = queue or new_queue()
    queue["device"] = given.get("v", queue["device"])
    queue["content_types"] = given.get("I", queue["content_types"])
    queue["model"] = given.get("m", queue["model"])
    queue["options"] += [value for letter, value in found if letter == "o"]
    state["queues"][name] = queue
    return 0


def switch(cmd, key, value, text):
    def run(state, args):
        found, operands = options(args, "r")
        if found is None or not operands:
            return usage(cmd)
        status = 0
        for name in operands:
            queue = state["queues"].get(name)
            if queue is None:
                status = non_existent(cmd, name)
                continue
            queue[key] = value
            queue["reason"] = dict(found).get("r", queue["reason"])
            print(text.format(name))
        return status
    return run


def lpstat(state, args):
    found, operands = options(args, "", attached_only="poa")
    if found is None:
        return usage("lpstat")
    if state["warning"]:
        print(state["warning"])
    wanted_printers, wanted_requests = [], list(operands)
    for letter, value in found:
        names = [n for n in value.replace(",", " ").split() if n] or list(state["queues"])
        (wanted_printers if letter == "p" else wanted_requests).extend(names)
    status = 0
    for name in wanted_printers:
        queue = state["queues"].get(name)
        if queue is None:
            status = non_existent("lpstat", name)
        elif queue["enabled"]:
            print(f"printer {name} is idle.  enabled since Dec 27 01:00 2026. available.")
        else:
            print(f"printer {name} disabled since Dec 27 01:00 2026. available.")
            print(f"\t{queue['reason'] or 'reason unknown'}")
    for name in wanted_requests:
        queue = state["queues"].get(name)
        if queue is None:
            status = non_existent("lpstat", name)
            continue
        for request in queue["requests"]:
            print(f"{request}    root    1024   Dec 27 01:00")
    return status


def control(state, args):
    if args[:1] == ["fail"] and len(args) == 4:
        state["fail"][args[1]] = {"status": int(args[2]), "text": args[3]}
    elif args[:1] == ["request"] and len(args) == 2:
        queue = state["queues"].setdefault(args[1], new_queue())
        queue["requests"].append(f"{args[1]}-{state['next_request']}")
        state["next_request"] += 1
    elif args[:1] == ["delay"] and len(args) == 3:
        state.setdefault("delay", {})[args[1]] = float(args[2])
    elif args[:1] == ["warning"] and len(args) == 2:
        state["warning"] = args[1]
    elif args[:1] == ["queue"] and len(args) == 2:
        state["queues"].setdefault(args[1], new_queue())
    elif args[:1] == ["show"] and len(args) == 2:
        queue = state["queues"].get(args[1])
        for key, value in sorted((queue or {}).items()):
            if isinstance(value, bool):
                value = int(value)
            elif isinstance(value, list):
                value = len(value) if key == "requests" else ",".join(value)
            print(f"{key}={value}")
    else:
        sys.stderr.write("lp_standin: bad control command\n")
        return 2
    return 0


COMMANDS = {
    "lpadmin": lpadmin,
    "accept": switch("accept", "accepting", True, 'destination "{}" now accepting requests'),
    "reject": switch("reject", "accepting", False, 'destination "{}" will no longer accept requests'),
    "enable": switch("enable", "enabled", True, 'printer "{}" now enabled'),
    "disable": switch("disable", "enabled", False, 'printer "{}" now disabled'),
    "lpstat": lpstat,
}


def main():
    if len(sys.argv) < 2:
        sys.stderr.write("usage: lp_standin.py COMMAND_PATH [arguments...]\n")
        return 2
    if sys.argv[1] == "control":
        state = load()
        status = control(state, sys.argv[2:])
        save(state)
        return status
    argv = sys.argv[1:]
    command = os.path.basename(argv[0])
    log_call(argv)
    if command == "cp":
        sys.stdout.flush()
        os.execv("/bin/cp", ["/bin/cp"] + argv[1:])
    state = load()
    delay = state.get("delay", {}).get(command)
    if delay:
        time.sleep(delay)
    knob = state["fail"].get(command)
    if knob:
        print(knob["text"])
        return knob["status"]
    if command not in COMMANDS:
        sys.stderr.write(f"lp_standin: no command {command}\n")
        return 2
    status = COMMANDS[command](state, argv[1:])
    save(state)
    return status


if __name__ == "__main__":
    sys.exit(main())
