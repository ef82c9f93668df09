// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "EventLoopYield.h"

namespace {

thread_local CancelToken cancelToken;

} // namespace

void CancelReadsOnThisThread(const CancelToken& cancel)
{
    cancelToken = cancel;
}

void YieldToEventLoop()
{
    cancelToken.ThrowIfCancelled();
}
