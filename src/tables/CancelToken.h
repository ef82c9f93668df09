// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <atomic>
#include <memory>

// Thrown out of long work whose token was cancelled.
class Cancelled final
{ };

// What long work looks at to learn that it is no longer wanted: it is handed one, and looks often
// enough to stop within a few milliseconds. A default token is never cancelled. Tokens are cheap to
// copy and may be looked at from any thread.
class CancelToken final
{
public:
    CancelToken() = default;

    bool IsCancelled() const { return mFlag && mFlag->load(std::memory_order_relaxed); }
    // Throws Cancelled once the token is cancelled.
    void ThrowIfCancelled() const
    {
        if (IsCancelled()) [[unlikely]]
            throw Cancelled();
    }

private:
    friend class CancelSource;
    explicit CancelToken(std::shared_ptr<const std::atomic<bool>> flag)
        : mFlag(std::move(flag))
    { }

    std::shared_ptr<const std::atomic<bool>> mFlag;
};

// The side that cancels: it hands out tokens and turns all of them cancelled at once.
class CancelSource final
{
public:
    CancelSource() = default;

    CancelToken Token() const { return CancelToken(mFlag); }
    void Cancel() { mFlag->store(true, std::memory_order_relaxed); }
    bool IsCancelled() const { return mFlag->load(std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic<bool>> mFlag = std::make_shared<std::atomic<bool>>(false);
};
