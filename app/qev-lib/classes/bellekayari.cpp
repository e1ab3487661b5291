/*
 * Hands the two limits to glibc's mallopt and trims its free memory; elsewhere changes nothing.
 */
#include "bellekayari.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool BellekAyari::uygula()
{
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, esikBayt) == 1 && mallopt(M_TRIM_THRESHOLD, tutulanBayt) == 1;
#else
    return false;
#endif
}

void BellekAyari::geriVer()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
