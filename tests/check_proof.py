#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

"""The exponential's error bounds, proven by machine (model/proof): Sollya certifies what the bounds take as
given, the Taylor polynomial's remainder and the table of 2^(j/512); Gappa proves the reduction's ranges and,
operation by operation, that each double path's rounding test covers the path's error, with the constant in
the code.

The constants come from the sources: model/exptable.h, and model/exponential.cpp's constexpr doubles. The
operations too: each proof's lines marked "#>" must be model/exponential.cpp's own, in the function named, one
after the other as written, and each "const double NAME = EXPRESSION;" among them is written as Gappa's
"NAME rnd= EXPRESSION;", every operation rounded to the nearest double, with the calls of taylorRemainder
written out. So a change to a constant, a table entry or an operation is proven anew, and a path whose code
is no longer the proof's fails until its proof is written again.
Prints the certified figures, and FAIL where a proof does not hold or a figure is beyond what the code's
comments state. Usage: check_proof.py SOURCE_DIR
"""

import math
import pathlib
import re
import subprocess
import sys
import tempfile

# What model/exponential.cpp's comments state, as powers of two, which the certified figures must not pass.
STATED = {
    "remainder": -72.4,         # the Taylor remainder, on the reduced interval
    "tableRatioError": -106,    # 2^(j/512) = high (1 + lowRatio), relatively
    "tableRelativeError": -106, # 2^(j/512) = high + low, relatively
    "lowRatio": -53.02,
    "low": -53.002,
    "quick": -61.47,            # the first path's error, relative to hi
    "precise": -70.43,          # the second path's, relative to s
}

# How the code's names read in the proofs; the first path's scaling by 2^m is proven at m = 0 (quick.gappa).
NAMES = {
    " * scale": "",
    "reduction.power->high": "high", "reduction.power->lowRatio": "lowRatio", "reduction.rh0": "rh0",
    "reduction.kd": "kd", "power.high26": "high26", "power.high": "high", "power.low": "low",
    "exptable::stepLow": "stepLow", "exptable::stepHigh": "stepHigh", "exptable::stepsPerLn2": "stepsPerLn2",
}


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def squeezed(text):
    return re.sub(r"\s+", "", text)


def constants(source, pattern):
    """NAME = VALUE pairs of the source's constexpr numbers: hexadecimal or decimal literals, or a quotient
    of two, as C++ computes it in doubles."""
    found = {}
    for name, expression in re.findall(pattern, source):
        parts = [part.strip() for part in expression.split("/")]
        values = [float.fromhex(part) if "0x" in part else float(part) for part in parts]
        found[name] = values[0] / values[1] if len(values) == 2 else values[0]
    return found


def function_body(source, name):
    """The text between the braces of the function definition named."""
    match = re.search(rf"^[\w:<> \[\]]*\b{name}\([^;{{]*\)\s*\{{", source, re.M)
    if not match:
        fail(f"model/exponential.cpp defines no function {name}")
    depth, start = 1, match.end()
    for i in range(start, len(source)):
        depth += {"{": 1, "}": -1}.get(source[i], 0)
        if depth == 0:
            return source[start:i]
    fail(f"the function {name} does not end")


def gappa_expression(expression):
    for code, proof in NAMES.items():
        expression = expression.replace(code, proof)
    return expression.strip()


class Translator:
    """Writes the code's statements as Gappa, with taylorRemainder's own statements in place of its calls."""

    def __init__(self, source):
        self.remainder = self.statements(function_body(source, "taylorRemainder"))

    @staticmethod
    def statements(body):
        body = re.sub(r"//[^\n]*", "", body)
        return [squeezed_spaces(statement) for statement in body.split(";") if statement.strip()]

    def inline_remainder(self, argument, result):
        lines = []
        local = f"r2_{result}"
        for statement in self.remainder:
            text = re.sub(r"\br2\b", local, statement)
            text = re.sub(r"\br\b", argument, text)
            if text.startswith("const double "):
                name, expression = text[len("const double "):].split("=", 1)
                lines.append(f"{name.strip()} rnd= {gappa_expression(expression)};")
            elif text.startswith("return "):
                lines.append(f"{result} rnd= {gappa_expression(text[len('return '):])};")
        return lines

    def translate(self, statement):
        if not statement.startswith("const double "):
            return []
        name, expression = statement[len("const double "):].split("=", 1)
        name = name.strip()
        lines = []
        whole = re.fullmatch(r"\s*taylorRemainder\((.*)\)\s*", expression)
        if whole:
            argument = whole.group(1).strip()
            if not re.fullmatch(r"\w+", argument):
                lines.append(f"{name}_ rnd= {gappa_expression(argument)};")
                argument = f"{name}_"
            return lines + self.inline_remainder(argument, name)
        for argument in re.findall(r"taylorRemainder\((\w+)\)", expression):
            lines += self.inline_remainder(argument, f"q_{argument}")
            expression = expression.replace(f"taylorRemainder({argument})", f"q_{argument}")
        return lines + [f"{name} rnd= {gappa_expression(expression)};"]


def squeezed_spaces(text):
    return re.sub(r"\s+", " ", text).strip()


def written(template, source, translator, values):
    """The proof of a template: its code checked against the source and written as Gappa, and its
    placeholders filled in."""
    output, code, blocks = [], [], []
    function = None

    def close():
        if function is None:
            return
        lines = [line for _, line in code]
        if squeezed("".join(lines)) not in squeezed(function_body(source, function)):
            fail(f"{template.name}: these lines are not model/exponential.cpp's {function}, one after the other:\n"
                 + "\n".join(lines) + "\nthe code is not the one proven: write its proof again")
        blocks.append(" ".join(lines))

    for line in template.read_text().splitlines():
        marked = re.match(r"#> ?(.*)$", line)
        if marked and re.fullmatch(r"\w+:", marked.group(1)):
            close()
            function, code = marked.group(1)[:-1], []
        elif marked:
            code.append((function, marked.group(1)))
        if marked:
            output.append(line)
            continue
        if line.strip() == "@code@":
            close()
            statements = squeezed_spaces(" ".join(blocks)).split(";")
            for statement in statements:
                output += translator.translate(statement.strip())
            function, code, blocks = None, [], []
            continue
        output.append(line)
    close()
    text = "\n".join(output) + "\n"
    missing = set(re.findall(r"@(\w+)@", text)) - set(values)
    if missing:
        fail(f"{template.name}: no value for {', '.join(sorted(missing))}")
    return re.sub(r"@(\w+)@", lambda match: values[match.group(1)], text)


def power_of_two(text):
    """log2 of a hexadecimal or decimal number, or of Gappa's "m b e" and "m" forms."""
    if "b" in text and "0x" not in text:
        mantissa, exponent = text.split("b")
        value = abs(int(mantissa)) * 2.0 ** int(exponent)
    else:
        value = abs(float.fromhex(text) if "0x" in text else float(text))
    return math.log2(value) if value else -math.inf


def check_stated(figures):
    """Fails where a figure certified so far passes what the comments state."""
    beyond = [f"{name} 2^{figures[name]:.3f}, stated 2^{stated}" for name, stated in STATED.items()
              if name in figures and figures[name] > stated]
    if beyond:
        fail("certified beyond what the comments state: " + "; ".join(beyond))


def gappa(proof, name, folder):
    path = folder / f"{name}.gappa"
    path.write_text(proof)
    run = subprocess.run(["gappa", str(path)], capture_output=True, text=True)
    report = run.stdout + run.stderr
    if run.returncode != 0 or "Error" in report or "cannot be proved" in report:
        fail(f"Gappa does not prove {name} ({path}):\n{report}")
    results = {}
    for expression, lower, upper in re.findall(r"^  (.*) in \[(\S+)(?: \{[^}]*\})?, (\S+)(?: \{[^}]*\})?\]$",
                                               report, re.M):
        results[expression] = (lower, upper)
    return results


def main():
    if len(sys.argv) != 2:
        fail("usage: check_proof.py SOURCE_DIR")
    sources = pathlib.Path(sys.argv[1])
    proofs = sources / "model" / "proof"
    code = (sources / "model" / "exponential.cpp").read_text()
    table = (sources / "model" / "exptable.h").read_text()

    values = {name: value.hex() for name, value in
              {**constants(code, r"constexpr double (\w+) = ([^;]+);"),
               **constants(table, r"inline constexpr double (\w+) = ([^;]+);")}.items()}
    steps = re.search(r"inline constexpr int steps = (\d+);", table).group(1)
    entries = re.findall(r"\{(-?0x[^,]+), (-?0x[^,]+), (-?0x[^,]+), (-?0x[^}]+)\},", table)
    if len(entries) != int(steps):
        fail(f"model/exptable.h has {len(entries)} powers, not {steps}")

    # Sollya, after the sources' constants.
    columns = list(zip(*entries))
    preamble = [f"{name} = {values[code_name]};" for name, code_name in
                [("c3", "inverseFactorial3"), ("c4", "inverseFactorial4"), ("c5", "inverseFactorial5"),
                 ("stepHigh", "stepHigh"), ("stepLow", "stepLow"), ("stepsPerLn2", "stepsPerLn2")]]
    preamble.append(f"steps = {steps};")
    for name, column in zip(["highs", "lowRatios", "high26s", "lows"], columns):
        preamble.append(f"{name} = [| {', '.join(column)} |];")
    script = (proofs / "exponential.sollya").read_text()
    script = script.replace("verbosity = 0;", "verbosity = 0;\n" + "\n".join(preamble), 1)
    run = subprocess.run(["sollya"], input=script, capture_output=True, text=True)
    if run.returncode != 0 or "FAIL:" in run.stdout or re.search(r"^(Error|Warning)", run.stdout + run.stderr, re.M):
        fail(f"Sollya's certificates fail:\n{run.stdout}{run.stderr}")
    certified = dict(re.findall(r"^(\w+) = (\S+)$", run.stdout, re.M))
    for name in ("reduced", "reducedBound", "remainder", "stepError", "tableRatioError", "tableError",
                 "tableRelativeError", "lowRatio", "low", "quickShift", "preciseShift", "lowerL", "upperL",
                 "smallestHigh", "largestHigh"):
        if name not in certified:
            fail(f"Sollya certified no {name}:\n{run.stdout}")
    values.update(certified)
    figures = {name: power_of_two(certified[name]) for name in
               ("remainder", "tableRatioError", "tableRelativeError", "lowRatio", "low")}
    # Before the proofs that take these figures as given: a table or polynomial beyond them fails as itself.
    check_stated(figures)

    translator = Translator(code)
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        for name in ("reduction", "quick", "precise"):
            proof = written(proofs / f"{name}.gappa", code, translator, values)
            results = gappa(proof, name, folder)
            if name in ("quick", "precise"):
                figures[name] = power_of_two(results["error"][1])
                result = "hi" if name == "quick" else "s"
                margin = power_of_two(results[f"({result} + up - E0) / {result}"][0])
                print(f"{name} path: error at most 2^{figures[name]:.3f} of its result; its test's upper end "
                      f"at least 2^{margin:.3f} beyond e^x, with {name}ErrorBound = {values[name + 'ErrorBound']}")
            else:
                print(f"reduction: |x - k ln2/512| at most 2^{power_of_two(results['R0'][1]):.4f}")

    print(f"Taylor remainder at most 2^{figures['remainder']:.3f} for |r| <= {certified['reduced']}; table: "
          f"2^(j/512) = high (1 + lowRatio) within 2^{figures['tableRatioError']:.2f}, = high + low within "
          f"2^{figures['tableRelativeError']:.2f}, |lowRatio| <= 2^{figures['lowRatio']:.3f}, "
          f"|low| <= 2^{figures['low']:.3f}, high26 the 26 bits of high")
    check_stated(figures)
    print("PASS: the exponential's first two paths decide only where the rounding is e^x's")


if __name__ == "__main__":
    main()
