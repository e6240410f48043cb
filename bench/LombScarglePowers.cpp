// Writes the Lomb-Scargle powers of the benchmark's week (PeriodogramBench.cpp) at 1 601
// periods from 16 to 32 h, one a line, for bench/run to set against astropy's exact powers.

#include "analysis/Periodogram.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel-bench-powers OUT\n");
        return 2;
    }
    std::vector<double> hours, values;
    for (int i = 0; i < 10080; ++i) {
        hours.push_back(i / 60.0);
        values.push_back(100 + 30 * std::cos(2 * std::numbers::pi * (i / 60.0 - 14) / 24.3)
                         + 20 * std::sin(0.37 * i) * std::sin(0.011 * i));
    }
    const korvel::LombScarglePeriodogram ls = korvel::ComputeLombScargle(hours, values, {16, 32, 1601});
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out || !ls.determined())
        return 1;
    for (const double p : ls.powers)
        std::fprintf(out, "%.17g\n", p);
    return std::fclose(out) == 0 ? 0 : 1;
}
