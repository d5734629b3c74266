#pragma once
#include <cstdint>

// Counts heap allocations made through operator new in this process.
namespace Bench {
uint64_t Allocations();
}
