// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QtGlobal>

#include <functional>

// Work over a whole table split into parts, one per core, each part on a thread of its own.
namespace ParallelParts {

// How many parts count items are worth splitting into: one per core, but none smaller than
// minPerPart items; at least one.
int PartsFor(qsizetype count, qsizetype minPerPart);

// Where part `part` of count items split into `parts` nearly equal parts begins; Begin(count,
// parts, parts) is count.
qsizetype Begin(qsizetype count, int parts, int part);

// Runs work(part) for every part, part 0 on the calling thread and each other one on a thread of
// its own. Returns once all have ended, and then throws what the first part to fail threw (Cancelled,
// when the work looks at a token, included).
void Run(int parts, const std::function<void(int part)>& work);

// While one lives, work is split into the given number of parts whatever its size and the cores:
// for tests of the joins between parts, on tables small enough to check another way.
class ForcedParts final
{
public:
    explicit ForcedParts(int parts);
    ~ForcedParts();
    ForcedParts(const ForcedParts&) = delete;
    ForcedParts& operator=(const ForcedParts&) = delete;
};

} // namespace ParallelParts
