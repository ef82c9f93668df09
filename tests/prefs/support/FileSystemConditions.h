// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <csignal>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

// The conditions a save meets on a real machine, made without a full disk or a second account.

// The user that root turns into to meet the permissions an ordinary user meets.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// Holds the process's file-size limit so that writes beyond it fail (EFBIG), as on a full disk.
class FileSizeLimit final
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mSaved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mSaved {};
    void (*mOldHandler)(int) = nullptr;
};

// Root writes anywhere. While this lives, a test run as root acts as an ordinary user, so that the
// permissions of files and folders hold; for anyone else it changes nothing.
class OrdinaryUser final
{
public:
    // The real ids change too, since permission checks through access() go by them; root stays the
    // saved id, which is what allows the way back.
    OrdinaryUser()
    {
        if (geteuid() == 0)
            mActive = setresgid(NoGroup, NoGroup, 0) == 0 && setresuid(Nobody, Nobody, 0) == 0;
    }
    ~OrdinaryUser()
    {
        if (mActive) {
            (void)setresuid(0, 0, 0);
            (void)setresgid(0, 0, 0);
        }
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool mActive = false;
};
