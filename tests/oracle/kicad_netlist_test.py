"""The KiCad schematic of `filtr design --kicad` against the ladder it draws.

The schematic is read here as KiCad reads it, with a reader of its own and
no code of the program: the library symbols' pins placed by each symbol's
position, rotation and mirroring (the library's y axis points up, the
sheet's down), wires joined where their ends meet, junctions, global labels
and power symbols naming their nets. The circuit that comes out is then
held against the ladder of `filtr design --json` for the same design: the
same elements under the same names with their values as written (four
significant digits), and the same response, computed here twice and
independently: by nodal analysis of the schematic's netlist and by the
chain matrix of the JSON's branches, at frequencies over and around the
band. Every kind and both variants are drawn, with traps, double
resonators, direct connections, negative couplings and standard values.

The drawing's hygiene is checked too: every position on KiCad's 1.27 mm
grid, no wire end or pin left open, no wire ending in the middle of another,
no two wires overlapping, a junction exactly where three or more ends meet,
and UUIDs unique with `symbol_instances` naming every symbol as it is.
"""

import json
import math
import os
import re
import subprocess
import tempfile
import unittest

BINARY = os.environ["FILTR_BINARY"]
GRID_MM = 1.27
# Positions compared in micrometres, which every millimetre value with two
# decimals is exactly.
UM = 1000


def run(args):
    # The summary beside a file may be in code page 866; only JSON and the
    # schematic are read from standard output.
    result = subprocess.run([BINARY, "design", *args], capture_output=True, encoding="utf-8",
                            errors="replace", timeout=60)
    if result.returncode != 0:
        raise AssertionError(f"filtr design {' '.join(args)} failed: {result.stderr}")
    return result.stdout


# ---------------------------------------------------------------------------
# S-expressions


class Symbol(str):
    """An unquoted atom, apart from a quoted string."""


def parse_sexpr(text):
    tokens = re.finditer(r'\(|\)|"(?:[^"\\]|\\.)*"|[^\s()"]+|\s+', text)
    stack = [[]]
    for match in tokens:
        token = match.group(0)
        if token.isspace():
            continue
        if token == "(":
            stack.append([])
        elif token == ")":
            done = stack.pop()
            stack[-1].append(done)
        elif token.startswith('"'):
            stack[-1].append(re.sub(r"\\(.)", r"\1", token[1:-1]))
        else:
            stack[-1].append(Symbol(token))
    if len(stack) != 1 or len(stack[0]) != 1:
        raise ValueError("unbalanced parentheses")
    return stack[0][0]


def head(node):
    return node[0] if isinstance(node, list) and node and isinstance(node[0], Symbol) else None


def children(node, name):
    return [c for c in node[1:] if head(c) == name]


def child(node, name):
    found = children(node, name)
    if len(found) != 1:
        raise AssertionError(f"{head(node)} has {len(found)} ({name} ...) items")
    return found[0]


def optional_child(node, name):
    found = children(node, name)
    return found[0] if found else None


def flag(node, name):
    return any(c == name or head(c) == name for c in node[1:])


def micrometres(mm_text):
    value = float(mm_text) * UM
    rounded = round(value)
    if abs(value - rounded) > 1e-6:
        raise AssertionError(f"{mm_text} mm is not a whole number of micrometres")
    return rounded


def on_grid(point):
    step = round(GRID_MM * UM)
    return point[0] % step == 0 and point[1] % step == 0


# ---------------------------------------------------------------------------
# The schematic as KiCad reads it


def properties(node):
    return {p[1]: p[2] for p in children(node, "property")}


def library_pins(symbol):
    """{number: (x, y)} in the library's micrometres, y up, over its units."""
    pins = {}
    for unit in children(symbol, "symbol"):
        for pin in children(unit, "pin"):
            at = child(pin, "at")
            pins[child(pin, "number")[1]] = (micrometres(at[1]), micrometres(at[2]))
    return pins


def placed(offset, at, mirror):
    """A library offset on the sheet: y turned down, the symbol's rotation
    counter-clockwise as the sheet is seen, then its mirroring."""
    x, y = offset[0], -offset[1]
    angle = int(float(at[3])) % 360
    cos, sin = {0: (1, 0), 90: (0, 1), 180: (-1, 0), 270: (0, -1)}[angle]
    x, y = x * cos + y * sin, -x * sin + y * cos
    if mirror == "x":
        y = -y
    elif mirror == "y":
        x = -x
    return (micrometres(at[1]) + x, micrometres(at[2]) + y)


class Schematic:
    def __init__(self, text):
        root = parse_sexpr(text)
        assert head(root) == "kicad_sch", head(root)
        self.root = root
        self.version = child(root, "version")[1]
        self.library = {s[1]: s for s in children(child(root, "lib_symbols"), "symbol")}
        self.wires = []
        for wire in children(root, "wire"):
            ends = [(micrometres(xy[1]), micrometres(xy[2]))
                    for xy in children(child(wire, "pts"), "xy")]
            assert len(ends) == 2, wire
            self.wires.append(tuple(ends))
        self.junctions = []
        for junction in children(root, "junction"):
            at = child(junction, "at")
            self.junctions.append((micrometres(at[1]), micrometres(at[2])))
        self.labels = []
        for kind in ("global_label", "label", "hierarchical_label"):
            for label in children(root, kind):
                at = child(label, "at")
                self.labels.append((label[1], (micrometres(at[1]), micrometres(at[2]))))
        self.texts = [t[1] for t in children(root, "text")]
        self.symbols = [self.read_symbol(s) for s in children(root, "symbol")]

    def read_symbol(self, node):
        lib_id = child(node, "lib_id")[1]
        if lib_id not in self.library:
            raise AssertionError(f"{lib_id} is not among the sheet's lib_symbols")
        definition = self.library[lib_id]
        at = child(node, "at")
        mirror = optional_child(node, "mirror")
        fields = properties(node)
        pins = {number: placed(offset, at, mirror[1] if mirror else None)
                for number, offset in library_pins(definition).items()}
        return {
            "uuid": child(node, "uuid")[1],
            "lib_id": lib_id,
            "power": flag(definition, "power"),
            "reference": fields["Reference"],
            "value": fields["Value"],
            "pins": pins,
            "pin_uuids": [child(p, "uuid")[1] for p in children(node, "pin")],
        }

    # --- connectivity -------------------------------------------------------

    def connection_ends(self):
        """Every wire end, pin and label point, once per item."""
        ends = [end for wire in self.wires for end in wire]
        ends += [p for s in self.symbols for p in s["pins"].values()]
        ends += [at for _, at in self.labels]
        return ends

    def nets(self):
        """{(reference, pin number): net} with the nets named canonically:
        by a label or a power symbol's value, or "n" and a number."""
        parent = {}

        def find(p):
            parent.setdefault(p, p)
            while parent[p] != p:
                parent[p] = parent[parent[p]]
                p = parent[p]
            return p

        def union(a, b):
            parent[find(a)] = find(b)

        points = set(self.connection_ends()) | set(self.junctions)
        for a, b in self.wires:
            union(a, b)
            for p in points:
                if strictly_inside(p, a, b):
                    union(p, a)
        names = {}
        for name, at in self.labels:
            names.setdefault(find(at), set()).add(name)
        for s in self.symbols:
            if s["power"]:
                for p in s["pins"].values():
                    names.setdefault(find(p), set()).add(s["value"])
        # A name joins every point that carries it, as a global label does.
        by_name = {}
        for root, labels in names.items():
            for name in labels:
                if name in by_name:
                    union(root, by_name[name])
                by_name[name] = root
        named = {find(root): sorted(labels)[0] for root, labels in names.items()}
        connections = {}
        anonymous = {}
        for s in self.symbols:
            if s["power"]:
                continue
            for number, p in sorted(s["pins"].items()):
                root = find(p)
                if root not in named:
                    anonymous.setdefault(root, f"n{len(anonymous) + 1}")
                connections[(s["reference"], number)] = named.get(root, anonymous.get(root))
        return connections

    # --- hygiene ------------------------------------------------------------

    def problems(self):
        found = []
        ends = self.connection_ends()
        count = {}
        for p in ends:
            count[p] = count.get(p, 0) + 1
        everything = ends + self.junctions
        for p in everything:
            if not on_grid(p):
                found.append(f"{p} is off the 1.27 mm grid")
        for a, b in self.wires:
            if a == b:
                found.append(f"wire of no length at {a}")
            if a[0] != b[0] and a[1] != b[1]:
                found.append(f"slanted wire {a}-{b}")
            for p in set(ends):
                if strictly_inside(p, a, b):
                    found.append(f"{p} ends in the middle of the wire {a}-{b}")
        for i, (a, b) in enumerate(self.wires):
            for c, d in self.wires[i + 1:]:
                if overlap(a, b, c, d):
                    found.append(f"wires {a}-{b} and {c}-{d} overlap")
        for p, n in count.items():
            if n == 1:
                found.append(f"{p} is connected to nothing")
            if n >= 3 and p not in self.junctions:
                found.append(f"{n} ends meet at {p} without a junction")
        for p in self.junctions:
            if count.get(p, 0) < 3:
                found.append(f"junction at {p} where {count.get(p, 0)} ends meet")
        if len(set(self.junctions)) != len(self.junctions):
            found.append("a junction is given twice")
        found += self.instance_problems()
        return found

    def instance_problems(self):
        found = []
        uuid = re.compile(r"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
        uuids = [u[1] for u in self.all_items("uuid")]
        for u in uuids:
            if not uuid.match(u):
                found.append(f"malformed uuid {u}")
        if len(set(uuids)) != len(uuids):
            found.append("a uuid is used twice")
        sheets = children(child(self.root, "sheet_instances"), "path")
        if [p[1] for p in sheets] != ["/"]:
            found.append(f"sheet_instances {sheets}")
        listed = {}
        for path in children(child(self.root, "symbol_instances"), "path"):
            listed[path[1]] = (child(path, "reference")[1], child(path, "value")[1])
        placed_symbols = {"/" + s["uuid"]: (s["reference"], s["value"]) for s in self.symbols}
        if listed != placed_symbols:
            found.append(f"symbol_instances {listed} differ from the symbols {placed_symbols}")
        # KiCad finds a symbol's units by their names: its own, the unit and
        # the body style.
        for name, definition in self.library.items():
            for unit in children(definition, "symbol"):
                if not re.fullmatch(re.escape(name.split(":")[-1]) + r"_\d+_\d+", unit[1]):
                    found.append(f"unit {unit[1]} of {name} is not named after it")
        references = [s["reference"] for s in self.symbols]
        if len(set(references)) != len(references):
            found.append(f"references repeated: {references}")
        for s in self.symbols:
            if len(s["pin_uuids"]) != len(s["pins"]):
                found.append(f"{s['reference']} lists {len(s['pin_uuids'])} of its pins")
        return found

    def all_items(self, name):
        found = []

        def walk(node):
            if head(node) == name:
                found.append(node)
            if isinstance(node, list):
                for c in node:
                    walk(c)

        walk(self.root)
        return found


def strictly_inside(p, a, b):
    """Whether p lies on the segment a-b (horizontal or vertical) and is
    neither of its ends."""
    if p in (a, b):
        return False
    if a[0] == b[0] == p[0]:
        return min(a[1], b[1]) < p[1] < max(a[1], b[1])
    if a[1] == b[1] == p[1]:
        return min(a[0], b[0]) < p[0] < max(a[0], b[0])
    return False


def overlap(a, b, c, d):
    """Whether two axis-parallel wires share more than a point."""
    for axis in (0, 1):
        other = 1 - axis
        if a[other] == b[other] == c[other] == d[other]:
            lo = max(min(a[axis], b[axis]), min(c[axis], d[axis]))
            hi = min(max(a[axis], b[axis]), max(c[axis], d[axis]))
            return lo < hi
    return False


# ---------------------------------------------------------------------------
# Values

PREFIXES = {"f": 1e-15, "p": 1e-12, "n": 1e-9, "u": 1e-6, "m": 1e-3, "": 1.0, "k": 1e3,
            "M": 1e6, "G": 1e9}


def read_value(text):
    match = re.fullmatch(r"(-?\d+(?:\.\d+)?)([fpnumkMG]?)", text)
    if not match:
        raise AssertionError(f"Value {text!r} is not in engineering notation")
    mantissa = match.group(1).lstrip("-")
    if not 1 <= float(mantissa) < 1000:
        raise AssertionError(f"Value {text!r}: its mantissa is not from 1 to below 1000")
    digits = mantissa.replace(".", "").lstrip("0")
    if len(digits) > 4 or ("." in mantissa and mantissa.endswith("0")):
        raise AssertionError(f"Value {text!r}: more than 4 significant digits or a trailing 0")
    return float(match.group(1)) * PREFIXES[match.group(2)]


def written_as(value, text):
    """Whether `text` is `value` to four significant digits."""
    written = read_value(text)
    exponent = math.floor(math.log10(abs(value)))
    # Half a unit of the fourth digit, of the value or of the rounded one
    # (999.96 becomes 1000).
    slack = 0.5 * 10 ** (exponent - 3) * (1 + 1e-12)
    return abs(written - value) <= slack


# ---------------------------------------------------------------------------
# The ladder of the JSON document


def element_value(element):
    if "nanohenries" in element:
        return float(element["nanohenries"]) * 1e-9
    return float(element["picofarads"]) * 1e-12


def json_ladder(variant, values):
    """The branches of the ladder the schematic should show, with element
    values in henries and farads: the designed ones, the --series ones or
    the standard-part design's."""
    branches = variant["branches"]
    if values == "standard":
        standard = {e["name"]: e for e in variant["standardValues"]["elements"]}
    elif values == "standardDesign":
        design = variant["standardDesign"]
        branches = (design.get("optimised") or design["solved"])["branches"]
    ladder = []
    for b in branches:
        elements = []
        for e in b["elements"]:
            value = element_value(e)
            if values == "standard" and standard[e["name"]]["status"] == "snapped":
                scale = 1e-9 if standard[e["name"]]["unit"] == "nH" else 1e-12
                value = standard[e["name"]]["standard"] * scale
            elements.append({"name": e["name"], "arm": e["arm"], "value": value,
                             "inductor": "nanohenries" in e})
        ladder.append({"placement": b["placement"], "join": b["armsJoined"],
                       "elements": elements})
    return ladder


def element_impedance(element, w):
    if element["inductor"]:
        return 1j * w * element["value"]
    if math.isinf(element["value"]):
        return 0j
    return 1 / (1j * w * element["value"])


def joined(impedances, join):
    if join == "series":
        return sum(impedances)
    if any(z == 0 for z in impedances):
        return 0j
    return 1 / sum(1 / z for z in impedances)


def branch_impedance(branch, w):
    arms = {}
    for e in branch["elements"]:
        arms.setdefault(e["arm"], []).append(element_impedance(e, w))
    other = "parallel" if branch["join"] == "series" else "series"
    return joined([joined(zs, other) for _, zs in sorted(arms.items())], branch["join"])


def chain_response(ladder, source, load, w):
    """(V(load)/E, E/I(source)) of the ladder between its terminations."""
    a, b, c, d = 1, source, 0, 1
    for branch in reversed(ladder):  # from the source end
        z = branch_impedance(branch, w)
        if branch["placement"] == "series":
            a, b, c, d = a, a * z + b, c, c * z + d
        else:
            a, b, c, d = a + b / z, b, c + d / z, d
    return 1 / (a + b / load), (a * load + b) / (c * load + d)


def admittance(reference, value, inductors, w):
    if reference.startswith("R"):
        return 1 / value
    if reference in inductors:
        return 1 / (1j * w * value)
    return 1j * w * value


def nodal_response(pairs, values, inductors, w):
    """(V(OUT), 1/I(IN)) of the schematic's netlist driven at IN by 1 V
    against GND: each element between the nets of its two pins."""
    voltage = node_voltages(pairs, values, inductors, w)
    current = sum(admittance(r, values[r], inductors, w) * (voltage[p] - voltage[q]) *
                  (1 if p == "IN" else -1)
                  for r, (p, q) in pairs.items() if "IN" in (p, q) and p != q)
    return voltage["OUT"], 1 / current


def node_voltages(pairs, values, inductors, w):
    """Every net's voltage of the netlist driven at IN by 1 V against GND."""
    known = {"IN": 1, "GND": 0}
    unknown = sorted({n for pair in pairs.values() for n in pair} - set(known))
    index = {n: i for i, n in enumerate(unknown)}
    matrix = [[0j] * len(unknown) for _ in unknown]
    rhs = [0j] * len(unknown)
    for reference, (p, q) in pairs.items():
        y = admittance(reference, values[reference], inductors, w)
        for here, there in ((p, q), (q, p)):
            if here not in index:
                continue
            matrix[index[here]][index[here]] += y
            if there in index:
                matrix[index[here]][index[there]] -= y
            else:
                rhs[index[here]] += y * known[there]
    solved = solve(matrix, rhs)
    return dict(known) | {n: solved[i] for n, i in index.items()}


def solve(matrix, rhs):
    """Gaussian elimination with partial pivoting."""
    n = len(rhs)
    a = [row[:] + [rhs[i]] for i, row in enumerate(matrix)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(col + 1, n):
            factor = a[r][col] / a[col][col]
            for k in range(col, n + 1):
                a[r][k] -= factor * a[col][k]
    x = [0j] * n
    for r in reversed(range(n)):
        x[r] = (a[r][n] - sum(a[r][k] * x[k] for k in range(r + 1, n))) / a[r][r]
    return x


def close(a, b, tolerance=1e-9):
    return abs(a - b) <= tolerance * max(abs(a), abs(b)) + 1e-15


# ---------------------------------------------------------------------------
# The designs

# (name, arguments, the frequency the band lies around in MHz)
DESIGNS = [
    ("lowpass butterworth", ["--kind", "lowpass", "--sections", "3"], 50),
    ("lowpass chebyshev one-sided", ["--kind", "lowpass", "--response", "chebyshev",
                                     "--sections", "5", "--termination", "one-sided"], 50),
    ("lowpass elliptic", ["--kind", "lowpass", "--response", "elliptic", "--sections", "5"], 50),
    ("lowpass elliptic even", ["--kind", "lowpass", "--response", "elliptic",
                               "--sections", "4"], 50),
    ("highpass bessel", ["--kind", "highpass", "--response", "bessel", "--sections", "4"], 50),
    ("highpass elliptic", ["--kind", "highpass", "--response", "elliptic", "--sections", "5",
                           "--cutoff", "120"], 120),
    ("bandpass chebyshev", ["--kind", "bandpass", "--response", "chebyshev",
                            "--sections", "3"], 63),
    ("bandpass elliptic", ["--kind", "bandpass", "--response", "elliptic", "--sections", "4"], 63),
    ("bandstop legendre", ["--kind", "bandstop", "--response", "legendre",
                           "--sections", "3"], 63),
    ("bandstop elliptic", ["--kind", "bandstop", "--response", "elliptic", "--sections", "3"], 63),
    ("coupled narrow", ["--kind", "coupled-bandpass", "--response", "chebyshev",
                        "--sections", "4", "--lower", "100", "--upper", "104"], 102),
    ("coupled wide", ["--kind", "coupled-bandpass", "--sections", "3",
                      "--lower", "50", "--upper", "150"], 87),
    ("lowpass long", ["--kind", "lowpass", "--response", "elliptic", "--sections", "15",
                      "--attenuation", "60"], 50),
]

# (name, arguments, where the JSON keeps the values the schematic shows)
BUILDS = [
    ("series", ["--series", "E24"], "standard"),
    ("fixed", ["--series", "E12", "--fix", "capacitors"], "standardDesign"),
    ("optimised", ["--series", "E12", "--optimise"], "standardDesign"),
]


def frequencies(centre_mhz):
    """Over and around the band, none of them a round multiple."""
    return [centre_mhz * 1e6 * 2 * math.pi * 10 ** (k / 7 - 0.9) for k in range(14)]


class Exported:
    """One design's schematic beside its JSON document."""

    def __init__(self, args, variant, centre_mhz=None):
        self.args = [*args, "--variant", str(variant)]
        self.centre = centre_mhz
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "ladder.kicad_sch")
            run([*self.args, "--kicad", path])
            with open(path, encoding="utf-8") as f:
                self.text = f.read()
        self.document = json.loads(run([*self.args, "--json"]))
        self.variant = self.document["variants"][variant - 1]
        self.schematic = Schematic(self.text)


def variants_of(args):
    document = json.loads(run([*args, "--json"]))
    return [v["variant"] for v in document["variants"]]


class SchematicStructureTest(unittest.TestCase):
    """What KiCad needs to open the file, and a drawing without loose ends."""

    def test_every_design_is_a_clean_kicad_6_sheet(self):
        for name, args, _ in DESIGNS:
            for variant in variants_of(args):
                with self.subTest(design=name, variant=variant):
                    exported = Exported(args, variant)
                    self.assertEqual(exported.schematic.version, "20211123")
                    self.assertEqual(exported.schematic.problems(), [])
                    # The ground net is flagged as driven, for the rules check.
                    flags = {net for (reference, _), net in exported.schematic.nets().items()
                             if reference.startswith("#FLG")}
                    self.assertEqual(flags, {"GND"})

    def test_the_same_design_gives_the_same_file(self):
        args = DESIGNS[2][1]
        self.assertEqual(Exported(args, 1).text, Exported(args, 1).text)


class NetlistTest(unittest.TestCase):
    """The circuit of the schematic is the ladder of the JSON document."""

    def check(self, exported, values="designed"):
        ladder = json_ladder(exported.variant, values)
        # A reference that begins with "#" is no element (the grounds, the flag).
        nets = {pin: net for pin, net in exported.schematic.nets().items()
                if not pin[0].startswith("#")}
        symbols = {s["reference"]: s for s in exported.schematic.symbols
                   if not s["power"] and not s["reference"].startswith("#")}
        elements = {e["name"]: e for b in ladder for e in b["elements"]}
        drawn = {name for name, e in elements.items() if not math.isinf(e["value"])}
        self.assertEqual(set(symbols), drawn | {"R1", "R2"})
        source = float(exported.variant["sourceOhms"])
        load = float(exported.variant["loadOhms"])
        expected = {"R1": source, "R2": load} | {n: elements[n]["value"] for n in drawn}
        for reference, value in expected.items():
            self.assertTrue(written_as(value, symbols[reference]["value"]),
                            f"{reference} = {value} is written {symbols[reference]['value']}")
        pairs = {}
        for (reference, _), net in sorted(nets.items()):
            pairs.setdefault(reference, []).append(net)
        self.assertEqual({r: len(p) for r, p in pairs.items()}, {r: 2 for r in symbols})
        self.assertEqual(sorted(pairs["R2"]), ["GND", "OUT"], "the load lies from OUT to GND")
        self.assertIn("IN", pairs["R1"], "the source resistance starts at IN")
        inductors = {n for n, e in elements.items() if e["inductor"]}
        for w in frequencies(exported.centre):
            drawn_h, drawn_z = nodal_response(pairs, expected, inductors, w)
            json_h, json_z = chain_response(ladder, source, load, w)
            self.assertTrue(close(drawn_h, json_h), f"V(OUT) at {w / 2 / math.pi:.6g} Hz: "
                            f"{drawn_h} from the schematic, {json_h} from the JSON ladder")
            self.assertTrue(close(drawn_z, json_z), f"Zin at {w / 2 / math.pi:.6g} Hz: "
                            f"{drawn_z} from the schematic, {json_z} from the JSON ladder")
        return ladder

    def test_every_kind_and_variant(self):
        most_arms = 0
        for name, args, centre in DESIGNS:
            for variant in variants_of(args):
                with self.subTest(design=name, variant=variant):
                    ladder = self.check(Exported(args, variant, centre))
                    for b in ladder:
                        most_arms = max(most_arms, len({e["arm"] for e in b["elements"]}))
        # The designs above hold the double resonators of an elliptic bandpass.
        self.assertEqual(most_arms, 3)

    def test_standard_values(self):
        for build, build_args, values in BUILDS:
            for name, args, centre in (DESIGNS[2], DESIGNS[7], DESIGNS[10]):
                with self.subTest(build=build, design=name):
                    exported = Exported([*args, *build_args], 1, centre)
                    self.check(exported, values)
                    note = " ".join(exported.schematic.texts)
                    self.assertIn(build_args[1], note)

    def test_notes_name_what_is_not_drawn_as_a_part(self):
        narrow = Exported(DESIGNS[10][1], 1)
        infinite = [e["name"] for b in narrow.variant["branches"] for e in b["elements"]
                    if e.get("picofarads") == "inf"]
        self.assertEqual(len(infinite), 2)
        notes = " ".join(narrow.schematic.texts)
        for name in infinite:
            self.assertRegex(notes, rf"\b{name}\b.*direct connection")
        wide = Exported(DESIGNS[11][1], 1)
        negative = sorted(e["name"] for b in wide.variant["branches"] for e in b["elements"]
                          if float(e.get("picofarads", 0)) < 0)
        self.assertTrue(negative)
        self.assertIn("negative elements " + ", ".join(negative), " ".join(wide.schematic.texts))


def arm_chain(branches, w):
    """The chain matrix of a three-port's arm from its common port (the last branch)."""
    a, b, c, d = 1, 0, 0, 1
    for branch in reversed(branches):
        (e,) = branch["elements"]
        z = (1j * w * element_value(e) if "nanohenries" in e
             else 1 / (1j * w * element_value(e)))
        if branch["placement"] == "series":
            a, b, c, d = a, a * z + b, c, c * z + d
        else:
            a, b, c, d = a + b / z, b, c + d / z, d
    return a, b, c, d


class ThreePortTest(unittest.TestCase):
    """A diplexer's sheet: both arms from the common node, each element of the JSON's arms
    under its sheet reference (L1 of the lowpass arm L101, of the highpass arm L201), and
    the far ports' voltages of the schematic's netlist the arms' own by their chain."""

    def test_both_arms_hang_from_the_common_node(self):
        for args, ports in (
                (["--kind", "diplexer", "--sections", "4", "--cutoff", "10", "--load", "50"],
                 ("LOW", "HIGH")),
                (["--kind", "absorptive-lowpass", "--sections", "3", "--cutoff", "21",
                  "--load", "50", "--series", "E12", "--ql", "inf"], ("LOW", None))):
            with self.subTest(kind=args[1]):
                with tempfile.TemporaryDirectory() as directory:
                    path = os.path.join(directory, "d.kicad_sch")
                    run([*args, "--kicad", path])
                    with open(path, encoding="utf-8") as f:
                        schematic = Schematic(f.read())
                self.assertEqual(schematic.problems(), [])
                arms = json.loads(run([*args, "--json"]))["threePort"]["arms"]
                values = {"R1": 50.0, "R2": 50.0, "R3": 50.0}
                inductors = set()
                for base, arm in zip((100, 200), arms):
                    for b in arm["branches"]:
                        (e,) = b["elements"]
                        name = f"{e['name'][0]}{base + int(e['name'][1:])}"
                        values[name] = element_value(e)
                        if "nanohenries" in e:
                            inductors.add(name)
                pairs = {}
                for (reference, _), net in sorted(schematic.nets().items()):
                    if not reference.startswith("#"):
                        pairs.setdefault(reference, []).append(net)
                self.assertEqual(set(pairs), set(values))
                self.assertIn("IN", pairs["R1"])
                self.assertIn("COMMON", pairs["R1"])
                for w in frequencies(12):
                    drawn = node_voltages(pairs, values, inductors, w)
                    chains = [arm_chain(arm["branches"], w) for arm in arms]
                    y = sum((c * 50 + d) / (a * 50 + b) for a, b, c, d in chains)
                    common = 1 / (1 + 50 * y)
                    self.assertTrue(close(drawn["COMMON"], common), (w, drawn["COMMON"], common))
                    for port, (a, b, c, d) in zip(ports, chains):
                        if port:
                            self.assertTrue(close(drawn[port], common * 50 / (a * 50 + b)))


class ReaderTest(unittest.TestCase):
    """The reader's own rules, on small hand-made sheets."""

    SHEET = """(kicad_sch (version 20211123) (generator test)
      (lib_symbols
        (symbol "t:X" (symbol "X_1_1"
          (pin passive line (at -3.81 1.27 0) (length 1) (number "1"))
          (pin passive line (at 3.81 0 180) (length 1) (number "2")))))
      (symbol (lib_id "t:X") (at 10.16 10.16 {angle}) {mirror} (uuid "u")
        (property "Reference" "X1") (property "Value" "1k"))
    )"""

    def pins(self, angle, mirror=""):
        sheet = Schematic(self.SHEET.format(angle=angle, mirror=mirror))
        return sheet.symbols[0]["pins"]["1"]

    def test_pin_placement(self):
        # Library (-3.81, 1.27), y up: left of the centre and above it.
        cases = [
            (0, "", (6.35, 8.89)),
            (90, "", (8.89, 13.97)),     # counter-clockwise: left goes down
            (180, "", (13.97, 11.43)),
            (270, "", (11.43, 6.35)),
            (0, "(mirror x)", (6.35, 11.43)),
            (0, "(mirror y)", (13.97, 8.89)),
        ]
        for angle, mirror, (x, y) in cases:
            with self.subTest(angle=angle, mirror=mirror):
                self.assertEqual(self.pins(angle, mirror), (micrometres(str(x)),
                                                            micrometres(str(y))))

    def test_values(self):
        self.assertTrue(written_as(4.7e-7, "470n"))
        self.assertTrue(written_as(1.29549e-6, "1.295u"))
        self.assertTrue(written_as(999.96e-9, "1u"))
        self.assertFalse(written_as(1.2956e-6, "1.295u"))
        for bad in ["4.70n", "0.47u", "1295n7", "12.345n", "470 n"]:
            with self.subTest(value=bad):
                self.assertRaises(AssertionError, read_value, bad)


if __name__ == "__main__":
    unittest.main()
