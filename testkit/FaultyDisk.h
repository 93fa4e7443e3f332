#pragma once

#include <atomic>

namespace testkit {

// A disk that fails on demand, for the stored settings' tests: while one is alive, every SQLite
// file is opened through it (it becomes the default VFS, wrapping the real one) and the faults
// switched on below are answered instead of the real calls. Only one may exist at a time.
class FaultyDisk {
public:
    FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;
    ~FaultyDisk();

    // Writes fail as on a full disk (SQLITE_FULL), after `allowed` more writes have gone through.
    void FillUp(int allowed = 0);
    // Syncs fail (SQLITE_IOERR_FSYNC), after `allowed` more syncs have gone through.
    void FailSyncs(int allowed = 0);
    // Files opened from now on are opened read-only, as on a store the user cannot write.
    void MakeReadOnly();
    // Back to a healthy disk (files already opened read-only stay so).
    void Heal();

    int failedWrites() const { return failedWrites_; }
    int failedSyncs() const { return failedSyncs_; }

    // Used by the wrapped files.
    bool RefuseWrite();
    bool RefuseSync();
    bool OpensReadOnly() const { return readOnly_; }

private:
    // -1: no fault; otherwise the number of calls still allowed before the fault.
    std::atomic<int> writesAllowed_{-1};
    std::atomic<int> syncsAllowed_{-1};
    std::atomic<bool> readOnly_{false};
    std::atomic<int> failedWrites_{0};
    std::atomic<int> failedSyncs_{0};
};

}  // namespace testkit
