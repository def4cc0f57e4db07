#pragma once

// What the side-by-side benchmarks print at the end: a series over rounds as min / median /
// max.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

inline void Riepilogo(const char* nome, std::vector<double> v, const char* unita) {
    if (v.empty())
        return;
    std::sort(v.begin(), v.end());
    const double mediana =
        v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    std::printf("%-30s min %.3f%s  median %.3f%s  max %.3f%s  (%zu rounds)\n", nome, v.front(),
                unita, mediana, unita, v.back(), unita, v.size());
}

// Runs the benchmarks the command line selects; the summary follows on a line of its own.
inline void EseguiBenchmark(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n");
}
