"""The same picture as normgraph's default with matplotlib: axis, normal curve
(sd 0.6, mean 5, 1001 points), marker, world window (-1, 1.4)-(11, -0.1),
507 x 329. Usage: normgraph_mpl.py OUT.png"""
import math
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

s, mean = 0.6, 5.0
xs = [i * 0.01 for i in range(1001)]
ys = [math.exp(-0.5 * ((x - mean) / s) ** 2) / (s * math.sqrt(2 * math.pi)) for x in xs]

fig = plt.figure(figsize=(5.07, 3.29), dpi=100)
ax = fig.add_axes([0, 0, 1, 1])
ax.set_xlim(-1, 11)
ax.set_ylim(-0.1, 1.4)
ax.axis("off")
ax.plot([0, 10], [0, 0], color="black", linewidth=0.75)
ax.plot(xs, ys, color="black", linewidth=0.75)
ax.plot([mean, mean], [0, 1], color="black", linewidth=0.75)
fig.savefig(sys.argv[1], dpi=100)
