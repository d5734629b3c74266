// The benchmarks' entry point: every class is registered before any benchmark builds a scene.
#include <benchmark/benchmark.h>

#include "game/register_classes.hpp"

int main(int argc, char** argv) {
    Game::RegisterClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
