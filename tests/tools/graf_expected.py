#!/usr/bin/env python3
"""Expected drawing calls of the GRAF command, worked out independently of
the program: Python's double arithmetic in the order the plotter defines,
narrowed to float by hand (round to nearest, ties to even; beyond the largest
float, the halfway point decides between it and infinity).

Prints, for each pair of texts in ROWS, the values tst_graf's table holds:
the stored deviation and shift, the marker's x, the first, middle and last
curve points, and an FNV-1a hash over the bits of every curve point.
"""
import math
import struct

ROWS = [
    ("0.6", 0.6, "5", 5.0),
    ("2", 2.0, "7.5", 7.5),
    ("0.3", 0.3, "-1", -1.0),
    ("1e-3", 1e-3, "5", 5.0),
    ("1e-39", 1e-39, "5", 5.0),
    ("25", 25.0, "1000", 1000.0),
]

FLT_MAX = struct.unpack("f", struct.pack("I", 0x7F7FFFFF))[0]
HALFWAY = (2 - 2**-24) * 2.0**127


def f32(v):
    if math.isnan(v) or math.isinf(v):
        return v
    if abs(v) > FLT_MAX:
        return math.copysign(math.inf if abs(v) >= HALFWAY else FLT_MAX, v)
    return struct.unpack("f", struct.pack("f", v))[0]


def bits(v):
    return struct.unpack("I", struct.pack("f", v))[0]


def hexf(v):
    """A C++ hexadecimal float literal."""
    if math.isinf(v):
        return "kInf" if v > 0 else "-kInf"
    if v == 0:
        return "-0.0f" if math.copysign(1, v) < 0 else "0.0f"
    mantissa, exponent = v.hex().split("p")
    return "%sp%sf" % (mantissa.rstrip("0").rstrip("."), exponent)


def curve(sd_text_value, mean_value):
    s = f32(sd_text_value)
    h = f32(f32(mean_value) - 5.0)
    fw, n = 10, 1000
    half = fw / 2.0
    step = fw / n
    root2pi = math.pow(2 * 3.14159265358979, 0.5)
    points, ymax, xpeak = [], 0.0, None
    for i in range(n + 1):
        u = i * step
        x = u + h
        z = (u - half) / s
        try:
            y = math.exp(-0.5 * (z * z)) / (s * root2pi)
        except ZeroDivisionError:
            y = math.inf
        points.append((f32(x), f32(y)))
        if ymax < y:
            ymax, xpeak = y, x
    return s, h, points, f32(xpeak if xpeak is not None else 0.0)


def fnv(points):
    """FNV-1a, 64 bits, over each coordinate's bits, least significant byte first."""
    h = 0xCBF29CE484222325
    for x, y in points:
        for byte in struct.pack("<II", bits(x), bits(y)):
            h ^= byte
            h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


for sd_text, sd, mean_text, mean in ROWS:
    s, h, points, xpeak = curve(sd, mean)
    point = lambda p: "{%s, %s}" % (hexf(p[0]), hexf(p[1]))  # noqa: E731
    print(
        '    {"%s, %s", u"%s", u"%s", %s, %s, %s, %s, %s, %s, 0x%016xu, %s},'
        % (
            sd_text,
            mean_text,
            sd_text,
            mean_text,
            hexf(s),
            hexf(h),
            hexf(xpeak),
            point(points[0]),
            point(points[500]),
            point(points[1000]),
            fnv(points),
            hexf(f32(mean)),
        )
    )
