#!/usr/bin/python3
"""Photographs both programs in a real X window for the README.

Usage, inside an X display (xvfb-run), with the programs built:
    screenshots.py BIN_FOLDER OUTPUT_FOLDER

Each program is taken through its start-up and into a running experiment, and its window
(menu bar included) is written as OUTPUT_FOLDER/NAME.png. The runs are random, so every
photograph differs a little.
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lab_window import LabWindow, through_start_up  # noqa: E402

EXPERIMENT, FUNCTION = 1, 2  # menus of the menu bar, from 0


def answer_boxes_for(lab, seconds):
    """Presses each box's default button while the experiment starts up."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if lab.boxes():
            lab.answer_box()
        time.sleep(0.2)


def lumetra(lab):
    lab.choose(FUNCTION, "n")       # &Normal speed
    time.sleep(0.5)
    lab.choose(EXPERIMENT, "2")     # &2 Polarisator und Analysator
    answer_boxes_for(lab, 4)
    time.sleep(16)


def splitlab(lab):
    lab.choose(EXPERIMENT, "3")     # &3 Experiment mit Photonen
    answer_boxes_for(lab, 1)
    time.sleep(2.5)


RUNS = {"lumetra": lumetra, "splitlab": splitlab}


def main():
    bin_folder, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    for program, run in RUNS.items():
        with tempfile.TemporaryDirectory() as work:
            lab = LabWindow(os.path.join(bin_folder, program), work,
                            os.path.join(work, "stderr"))
            try:
                through_start_up(lab, program, lambda stage: None)
                run(lab)
                if lab.boxes():
                    sys.exit("%s: a box is open where the photograph is taken" % program)
                path = os.path.join(out, program + ".png")
                lab.grab().save(path, format="PNG", optimize=True)
                print(path)
            finally:
                lab.kill()


if __name__ == "__main__":
    main()
