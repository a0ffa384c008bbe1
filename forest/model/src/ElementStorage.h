#pragma once
// Where forest elements and their descriptors live. A unit read from its
// tables makes its elements one after another and frees them together (a
// division at a time): they are taken in turn from blocks of 64 KB, and a
// block is given back whole once the last object in it is freed and no
// thread takes new ones from it. An object costs its size and nothing more:
// its block is found from its address (a search of the blocks in use), and
// freeing it is a count taken down; the objects' own ownership (the last
// owner frees) is unchanged.
#include <cstddef>

namespace element_storage {

// Room for an object of `size` bytes, aligned as a pointer (no object kept
// here needs more); throws std::bad_alloc.
void* Take(std::size_t size);
// Gives back the room of an object of `size` bytes that Take gave.
void Give(void* object, std::size_t size) noexcept;

}  // namespace element_storage
