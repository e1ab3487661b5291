#pragma once
// How the C library keeps the memory the program gives back. By default it returns freed
// heap to the system as soon as a little of it lies free, and serves every block above
// 128 KB from pages of its own that go back when the block is freed; every pass over a
// document (its records, the text of its totals: megabytes) then takes fresh pages again,
// and the first touch of each page costs more than the work done in it (most of all on a
// virtual machine). Kept: blocks up to 32 MB come from the heap, and up to 64 MB of freed
// heap stays with the program; larger blocks (a download's reply) still go back at once.
class BellekAyari
{
public:
    static constexpr int esikBayt = 32 << 20;   // larger blocks get pages of their own
    static constexpr int tutulanBayt = 64 << 20; // freed heap kept before it is returned

    // Sets both once, at the start of the process, before its threads. Answers whether
    // the C library took them (only the GNU one has them).
    static bool uygula();
    // Gives the freed heap of every arena back to the system at once: after a download
    // has let go of its reply, what it freed is more than any pass will take again.
    // Called off the window's thread.
    static void geriVer();
};
