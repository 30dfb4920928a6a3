# The curves of "plot N at 1001 points" drawn by gnuplot as vector files, for
# the comparison with zqtool render: the standard F, G and H over
# -9.999..9.999, values -6.923..6.923, 1001 samples a curve. ARG1 is the
# output, ARG2 what to draw: svg or pdf (one plot, 640 x 480, as zqtool's),
# or sheet (an A4 PDF of plots L, M, N and O, two by two).
# Run: gnuplot -c standard-vectors.gp OUT svg|pdf|sheet
set samples 1001
set xrange [-9.999:9.999]
set yrange [-6.923:6.923]
set grid
f(x) = 1 - 0.5*x - 0.25*x**2
g(x) = (x + 2)*(3*x + 4)*(5*x)
h(x) = f(x) + g(x)
if (ARG2 eq "svg") {
    set terminal svg size 640,480
} else {
    if (ARG2 eq "pdf") {
        set terminal pdfcairo size 640.0/72,480.0/72
    } else {
        set terminal pdfcairo size 21cm,29.7cm
    }
}
set output ARG1
if (ARG2 eq "sheet") {
    set multiplot layout 2,2
    plot f(x) title "F(x)"
    plot g(x) title "G(x)"
    plot f(x) title "F(x)", g(x) title "G(x)", h(x) title "H(x) = F(x) + G(x)"
    plot f(x) title "F(x)", g(x) title "G(x)"
    unset multiplot
} else {
    plot f(x) title "F(x)", g(x) title "G(x)", h(x) title "H(x) = F(x) + G(x)"
}
