"""kontur-calc run on the rows of the shared table of inputs, for the checks
of its SVG drawings and G-code programs."""
import json
import os
import subprocess

from check_dxf import fail, read_inputs

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "inputs.txt")


def rows():
    """(name, arguments) of every row of the shared table."""
    return read_inputs(TABLE)


def run_calc(calc, arguments):
    done = subprocess.run([calc] + arguments, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        fail(f"kontur-calc {' '.join(arguments)}: status {done.returncode}: {done.stderr}")
    return done.stdout


def report_with_svg(calc, arguments, svg):
    """The JSON report of a row, its SVG drawing written to svg."""
    return json.loads(run_calc(calc, ["--format", "json", "--svg", svg] + arguments))
