// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <atomic>
#include <functional>

// Long loops call this after each step. On the GUI thread it lets the event loop run only when
// an application object exists and about 10 ms have passed since the last time, so the window
// stays responsive without a million-line file paying for a million event-loop turns.
//
// On any other thread it runs no events; it is where a read in the background notices that it
// was cancelled: once the flag set with CancelReadsOnThisThread turns true, it throws
// ReadCancelled.
void YieldToEventLoop();

// Thrown out of YieldToEventLoop on a worker thread whose work was cancelled.
class ReadCancelled final
{ };

// Watches the flag from the calling thread's yields on (nullptr stops watching). The flag must
// outlive the watching.
void CancelReadsOnThisThread(const std::atomic<bool>* cancelled);

// The flag the calling thread watches, or nullptr; for work that it hands to other threads.
const std::atomic<bool>* CancelFlagOfThisThread();

// Tests: runs `action` once, inside the next call on the GUI thread, whatever the time since the
// event loop last ran; what a user does while a loop yields then happens at a known step.
void RunAtNextYield(std::function<void()> action);
