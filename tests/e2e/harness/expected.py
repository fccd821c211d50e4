"""The texts the form must show, from the table every view's tests share."""
import json
import os

_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "form", "texts.json")
with open(_TABLE, encoding="utf-8") as table:
    TEXTS = json.load(table)
MESSAGES = TEXTS["messages"]


def filled(text, **figures):
    """A text of the table with each {name} in it replaced by its figure."""
    for name, figure in figures.items():
        text = text.replace("{%s}" % name, figure)
    return text


def told(deviation, mean, peak):
    """How the description tells one curve, from the figures a person expects."""
    return filled(TEXTS["curve"], deviation=deviation, mean=mean, peak=peak)


if __name__ == "__main__":
    # For a shell (python3 -m harness.expected KEY): the text of that name.
    import sys

    print(TEXTS[sys.argv[1]])
