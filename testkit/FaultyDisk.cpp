/*
 * Wraps SQLite's default VFS in one that passes calls on to it, stepping in only for writes, syncs
 * and main database opens while a fault is switched on. The constructor registers the wrapper;
 * after that Open pairs each SQLite file with a real one and gives it the table of forwarding
 * methods. Write and Sync first ask the live disk whether to refuse, which uses up its allowance.
 * SQLite's callbacks are plain functions, so they reach that disk and the real VFS through
 * globals. A connection opened before the disk was constructed keeps its old VFS and sees no
 * faults.
 */
#include "testkit/FaultyDisk.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace testkit {

namespace {

// Null while no disk is alive; the callbacks that consult it then simply forward.
FaultyDisk* activeDisk = nullptr;
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs faultyVfs{};

// A file of the faulty disk: our methods first, the real file's storage right after.
struct FaultyFile {
    // Must stay the first member: SQLite only knows the sqlite3_file at the start, and Real()
    // casts that pointer back to the whole struct.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file)->real; }

int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // A refused write returns before the real file is touched, so its contents stay as they were.
    if (activeDisk && activeDisk->RefuseWrite()) return SQLITE_FULL;
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) { return Real(file)->pMethods->xTruncate(Real(file), size); }
int Sync(sqlite3_file* file, int flags) {
    if (activeDisk && activeDisk->RefuseSync()) return SQLITE_IOERR_FSYNC;
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) { return Real(file)->pMethods->xFileControl(Real(file), op, arg); }
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }
int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag); }
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, pointer);
}

// The entries are positional. The leading 3 is the interface version, which tells SQLite that the
// shared memory methods and Fetch/Unfetch are present too.
const sqlite3_io_methods faultyMethods = {
    3,        Close,       Read,        Write,    Truncate,  Sync,     FileSize,        Lock,
    Unlock,   CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
    ShmUnmap, Fetch,       Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    faulty->base.pMethods = nullptr;
    // The real file lives in the bytes just past this struct, which szOsFile made SQLite allocate.
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    // Journals, WAL and temporary files keep their flags, as does a database already asked for
    // read-only.
    if (activeDisk && activeDisk->OpensReadOnly() && (flags & SQLITE_OPEN_READWRITE) != 0 &&
        (flags & SQLITE_OPEN_MAIN_DB) != 0) {
        // CREATE has to go with READWRITE, as SQLite allows it only together with that flag. For
        // example, READWRITE | CREATE | MAIN_DB (0x106) becomes READONLY | MAIN_DB (0x101).
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int code = realVfs->xOpen(realVfs, name, faulty->real, flags, outFlags);
    // SQLite calls xClose only on files whose methods are set: leave them unset when the real
    // open failed without methods of its own.
    if (faulty->real->pMethods != nullptr) faulty->base.pMethods = &faultyMethods;
    return code;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return realVfs->xAccess(realVfs, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs->xFullPathname(realVfs, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void DlError(sqlite3_vfs*, int size, char* out) { realVfs->xDlError(realVfs, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return realVfs->xDlSym(realVfs, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return realVfs->xRandomness(realVfs, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return realVfs->xSleep(realVfs, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return realVfs->xGetLastError(realVfs, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

// Counts one call against a fault: true when this call is to fail.
bool Countdown(std::atomic<int>& allowed) {
    int left = allowed.load();
    // A failed exchange reloads `left` and tries again, so concurrent calls never share one
    // allowance. A successful one leaves `left` at the old value: from 2, two calls see 2 and 1
    // and pass, and the third sees 0 and fails.
    while (left > 0 && !allowed.compare_exchange_weak(left, left - 1)) {
    }
    // Zero is never decremented, so the fault lasts until the count is set again; -1 skips the
    // loop and never fails.
    return left == 0;
}

}  // namespace

FaultyDisk::FaultyDisk() {
    // Thrown before any global changes, so the disk already alive keeps working.
    if (activeDisk) throw std::logic_error("only one FaultyDisk may exist at a time");
    // Initialisation registers the built-in VFSes, so it comes before the lookup of the default
    // one.
    sqlite3_initialize();
    realVfs = sqlite3_vfs_find(nullptr);
    faultyVfs = {};
    faultyVfs.iVersion = 2;
    // Room for both parts of a file: if FaultyFile takes 16 bytes and the real file 120, SQLite
    // allocates 136.
    faultyVfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + realVfs->szOsFile;
    faultyVfs.mxPathname = realVfs->mxPathname;
    faultyVfs.zName = "crushlane-faulty-disk";
    faultyVfs.xOpen = Open;
    faultyVfs.xDelete = Delete;
    faultyVfs.xAccess = Access;
    faultyVfs.xFullPathname = FullPathname;
    faultyVfs.xDlOpen = DlOpen;
    faultyVfs.xDlError = DlError;
    faultyVfs.xDlSym = DlSym;
    faultyVfs.xDlClose = DlClose;
    faultyVfs.xRandomness = Randomness;
    faultyVfs.xSleep = Sleep;
    faultyVfs.xCurrentTime = CurrentTime;
    faultyVfs.xGetLastError = GetLastError;
    faultyVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // Set before registration, so the first file opened through the wrapper already finds its
    // disk.
    activeDisk = this;
    sqlite3_vfs_register(&faultyVfs, /*makeDflt=*/1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&faultyVfs);
    if (realVfs) sqlite3_vfs_register(realVfs, 1);  // the real one is the default again
    activeDisk = nullptr;
}

void FaultyDisk::FillUp(int allowed) { writesAllowed_ = allowed; }
void FaultyDisk::FailSyncs(int allowed) { syncsAllowed_ = allowed; }
void FaultyDisk::MakeReadOnly() { readOnly_ = true; }
// The failure totals are kept, so a test can still read them after healing.
void FaultyDisk::Heal() {
    writesAllowed_ = -1;
    syncsAllowed_ = -1;
    readOnly_ = false;
}

bool FaultyDisk::RefuseWrite() {
    // Asking spends one of the allowed writes, so this must be called exactly once per write.
    if (!Countdown(writesAllowed_)) return false;
    ++failedWrites_;
    return true;
}

bool FaultyDisk::RefuseSync() {
    if (!Countdown(syncsAllowed_)) return false;
    ++failedSyncs_;
    return true;
}

}  // namespace testkit
