# The same picture as normgraph's default: axis, normal curve (sd 0.6, mean 5,
# 1001 points), marker, world window (-1, 1.4)-(11, -0.1), 507 x 329.
# Usage: gnuplot -e "term='pngcairo'; out='file.png'" normgraph.gp
if (!exists("term")) term = "pngcairo"
if (term eq "png") { set terminal png size 507,329 } else { set terminal pngcairo size 507,329 }
set output out
set margins 0, 0, 0, 0
unset border
unset tics
unset key
set xrange [-1:11]
set yrange [-0.1:1.4]
set samples 1001
s = 0.6
f(x) = exp(-0.5 * ((x - 5) / s)**2) / (s * sqrt(2 * pi))
set arrow 1 from 0, 0 to 10, 0 nohead lc rgb "black"
set arrow 2 from 5, 0 to 5, 1 nohead lc rgb "black"
# The curve over the mean plus or minus 5 only, in the world window above.
plot sample [x=0:10] f(x) lc rgb "black"
