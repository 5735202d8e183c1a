"""The docstring of filtr.design(), made from the help of `filtr design`.

Each option the module takes is listed with the command's type, range,
default and help, under its Python name; the command's outputs, which are
methods of the design in Python, are left out.
"""

import re
import textwrap

# "  --cutoff FLOAT:[0 to 5000]=50     cutoff frequency in MHz": the name and
# its type, then the help from the help column on (on the next line when the
# type reaches the column), continued on lines indented to that column.
_OPTION = re.compile(r"^  (?:-\w,)?--(?P<name>[a-z][a-z0-9-]*)(?: (?P<type>.*))?$")
_OPTION_NAME = re.compile(r"--([a-z][a-z0-9-]*)")

_HEADER = """design(**options) -> Design

Designs one LC ladder filter as `filtr design` does, with its options as
keyword arguments: dashes as underscores (phase_error for --phase-error), the
command's ranges and units (MHz, ohms, dB), None for an option not given. A
flag is True or False; any other option a number, a text, or a tuple of them
for the fields between colons (sweep=(1, 300, 401)). A value the command
refuses raises ValueError with its message; an entered value that the
design does not read is an OptionWarning. The results are in SI units (Hz,
H, F); the command's outputs are the design's methods: json(), summary(),
csv(), touchstone(), spice(), report().

Options (TYPE:[range]=default, as the command's help has them):
"""


def python_name(option):
    return option.replace("-", "_")


def help_column(lines):
    """Where the help of an option starts: the indentation of its continued lines."""
    indents = [len(line) - len(line.lstrip()) for line in lines if line.startswith("   ")]
    return min(indents, default=0)


def options_of(help_text):
    """{option name: (type or "", help)} of the command's help, in its order."""
    lines = help_text.splitlines()
    column = help_column(lines)
    options = {}
    name = None
    for line in lines:
        # A type that reaches the help column takes the whole line.
        split = column if line[column - 1:column] == " " else len(line)
        head, text = line[:split], line[split:].strip()
        option = _OPTION.match(head.rstrip())
        if option:
            name = option["name"]
            options[name] = ((option["type"] or "").strip(), text)
        elif name and not head.strip() and text:
            kind, known = options[name]
            options[name] = (kind, f"{known} {text}".strip())
        else:
            name = None
    return options


def design_doc(help_text, accepted):
    """The docstring of design(): `accepted` the (name, is_flag) it takes."""
    described = {python_name(name): entry for name, entry in options_of(help_text).items()}
    lines = [_HEADER]
    for name, flag in accepted:
        kind, text = described.get(name, ("", ""))
        kind = "True or False" if flag else kind
        text = _OPTION_NAME.sub(lambda m: python_name(m[1]), text)
        wrapped = textwrap.fill(text, 76, initial_indent="    ", subsequent_indent="    ",
                                break_on_hyphens=False)
        lines.append(f"{name} : {kind}\n{wrapped}\n")
    return "\n".join(lines)
