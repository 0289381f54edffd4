#pragma once
// Counts the program's heap allocations through operator new, for checks that a frame
// allocates nothing. Linked into a program with CountingAllocator.cpp, which replaces the
// global operator new and delete; C code (drivers, SDL) allocates with malloc and is not seen.
#include <cstdint>

namespace tp::counting {

// Allocations through operator new on any thread since the program started.
uint64_t Allocations();
// Bytes those allocations asked for.
uint64_t AllocatedBytes();
// While on, each allocation also prints a stack trace to stderr (finding where one comes from).
void SetTrace(bool on);

}  // namespace tp::counting
