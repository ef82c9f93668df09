// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ParallelParts.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace ParallelParts {

namespace {

// Zero means no forcing; set and cleared by ForcedParts and read by PartsFor.
std::atomic<int> forcedParts {0};

} // namespace

ForcedParts::ForcedParts(int parts)
{
    forcedParts = parts;
}

ForcedParts::~ForcedParts()
{
    forcedParts = 0;
}

int PartsFor(qsizetype count, qsizetype minPerPart)
{
    if (const int forced = forcedParts.load(); forced > 0)
        return forced;
    // With a minPerPart of zero or less, each item counts as a part. Example: 10000 items, 4000
    // per part gives 2, then clamped to between 1 and the core count.
    const qsizetype byWork = minPerPart > 0 ? count / minPerPart : count;
    return int(std::clamp<qsizetype>(byWork, 1, std::max(1, QThread::idealThreadCount())));
}

qsizetype Begin(qsizetype count, int parts, int part)
{
    // Widens to 64 bits before multiplying so count times part cannot overflow; 10 items in 3
    // parts begin at 0, 3, 6 and 10.
    return qsizetype(qint64(count) * part / std::max(1, parts));
}

void Run(int parts, const std::function<void(int part)>& work)
{
    parts = std::max(1, parts);
    // One slot per part, so each thread writes only its own slot and needs no lock.
    std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
    const auto runPart = [&](int part) {
        try {
            work(part);
        } catch (...) {
            failures[size_t(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(parts - 1));
    // A part whose thread can't be started runs on the calling thread instead.
    std::vector<int> here {0};
    for (int part = 1; part < parts; ++part) {
        try {
            threads.emplace_back(runPart, part);
        } catch (const std::system_error&) {
            here.push_back(part);
        }
    }
    for (int part : here)
        runPart(part);
    for (std::thread& thread : threads)
        thread.join();
    // Rethrows only after every thread is joined; the lowest-numbered failed part wins.
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace ParallelParts
