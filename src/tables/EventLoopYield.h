// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

// Long loops call this after each step. It lets the event loop run only when an application
// object exists and about 10 ms have passed since the last time, so the window stays responsive
// without a million-line file paying for a million event-loop turns.
void YieldToEventLoop();
