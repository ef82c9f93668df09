// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"

// Long loops of the Markdown and Debian readers call this after each step: it throws Cancelled once
// the token the calling thread watches is cancelled.
void YieldToEventLoop();

// Watches the token from the calling thread's yields on (a default token stops watching).
void CancelReadsOnThisThread(const CancelToken& cancel);
