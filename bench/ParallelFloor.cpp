// The floor of a parallel run: ITEMS independent pieces of STEPS dependent multiply-adds
// each, taken from an atomic counter by THREADS threads, with nothing to read, write or
// hand over. bench/run times it with one thread and with one per core beside korvel-cli
// --jobs on as many small files (pieces of about the same time as one file), so that the
// speed-up the machine offers at that moment, other programs taking cores too, is
// measured in the same run.
//
// With KIND "sincos" each piece makes STEPS / 8 independent sine and cosine calls
// instead (about the same time on one thread): work that, unlike one dependent chain,
// keeps a core's arithmetic units busy, and so shows what a machine whose cores share
// those units (with each other or with other machines) takes from a parallel run.
//   korvel-bench-parallel-floor THREADS ITEMS STEPS [chain|sincos]

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// A dependent chain of multiply-adds that the compiler cannot fold.
double chainPiece(long steps, double seed)
{
    double x = seed;
    for (long i = 0; i < steps; ++i)
        x = x * 0.999999 + 1e-7;
    return x;
}

double trigPiece(long steps, double seed)
{
    double sum = 0;
    for (long i = 0; i < steps / 8; ++i)
        sum += std::sin(seed + static_cast<double>(i) * 1e-3)
            * std::cos(seed - static_cast<double>(i) * 1e-3);
    return sum + 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4
        && !(argc == 5 && (std::strcmp(argv[4], "chain") == 0 || std::strcmp(argv[4], "sincos") == 0))) {
        std::fprintf(stderr, "usage: korvel-bench-parallel-floor THREADS ITEMS STEPS [chain|sincos]\n");
        return 2;
    }
    const int threads = std::atoi(argv[1]);
    const long items = std::atol(argv[2]);
    const long steps = std::atol(argv[3]);
    const auto piece = argc == 5 && std::strcmp(argv[4], "sincos") == 0 ? trigPiece : chainPiece;
    std::atomic<long> next{0};
    std::atomic<long> sum{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            long local = 0;
            for (long item = next++; item < items; item = next++)
                local += piece(steps, 1.0 + static_cast<double>(item) * 1e-9) > 0;
            sum += local;
        });
    for (std::thread& thread : pool)
        thread.join();
    std::printf("%ld\n", sum.load());
    return 0;
}
