# The picture of "plot N at 1001 points" drawn by gnuplot, for the speed
# comparison: the standard F, G and H over -9.999..9.999, values -6.923..6.923,
# 1001 samples a curve, a 640 x 350 PNG. Run: gnuplot -c standard-plot.gp OUT.png
set terminal png size 640,350
set output ARG1
set samples 1001
set xrange [-9.999:9.999]
set yrange [-6.923:6.923]
set grid
f(x) = 1 - 0.5*x - 0.25*x**2
g(x) = (x + 2)*(3*x + 4)*(5*x)
h(x) = f(x) + g(x)
plot f(x) title "F(x)", g(x) title "G(x)", h(x) title "H(x) = F(x) + G(x)"
