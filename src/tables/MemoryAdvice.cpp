// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MemoryAdvice.h"

#include <cstdint>
#include <sys/mman.h>

// Does nothing when data is null or when fewer than two blocks' worth of bytes are given, since a
// smaller range may hold no whole aligned block.
void AdviseHugePages(void* data, qsizetype bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t block = std::uintptr_t(2) << 20;
    if (!data || bytes < qsizetype(2 * block))
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Rounds the start up and the end down to 2 MiB boundaries: data at 0x1000 with 4 MiB gives
    // first 0x200000 and last 0x400000, so one whole block.
    const std::uintptr_t first = (begin + block - 1) & ~(block - 1);
    const std::uintptr_t last = (begin + std::uintptr_t(bytes)) & ~(block - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}
