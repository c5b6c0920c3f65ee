// The watching memory manager: while the leak checker is active every block the process allocates carries a
// header in front of its user data, and freed blocks are kept, filled and trapped until the checker stops.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace diagnostics {

// Return addresses of an allocation, newest call first; unused entries are null.
constexpr int kCallStackDepth = 27;
using TCallStack = std::array<void*, kCallStackDepth>;

enum TBlockKind : int { bkInstance = 0, bkGetMem = 1, bkReallocMem = 2 };

// The header in front of every watched block.
struct TBlockHeader {
    void* FreedAt = nullptr;                // where the block was freed; null while allocated
    TBlockHeader* Next = nullptr;           // the next older block of the chain (newest first)
    TBlockHeader* Newer = nullptr;          // the next newer one, so that a block leaves the chain at once
    int Kind = bkGetMem;                    // an instance is recognised by its class pointer when freed or reported
    int TimeStamp = -1;                     // the last time stamp recorded before the allocation (-1: none)
    const std::type_info* Class = nullptr;  // the class the object had (kept when freed)
    TCallStack AllocStack{};
    std::size_t Size = 0;
    int FieldNumber = 0;  // above 0: the block was held by that word of an instance
    const std::type_info* FieldOwner = nullptr;
    bool OwnerDestroyed = false;
};

// A copy of one watched block as the report reads it.
struct TBlockSnapshot {
    bool Freed = false;
    void* FreedAt = nullptr;
    int Kind = bkGetMem;
    const std::type_info* Class = nullptr;
    TCallStack AllocStack{};
    std::size_t Size = 0;
    int TimeStamp = -1;
    int FieldNumber = 0;
    const std::type_info* FieldOwner = nullptr;
    bool OwnerDestroyed = false;
    bool Damaged = false;  // freed, and its data no longer holds the fill value
};

namespace hook {

// Installs the watching manager; false when it is watching already.
bool Start(unsigned char fillValue);
// Stops watching new blocks; blocks watched so far stay recognised until they are freed.
void Stop();
bool Active();

// The watched blocks, newest first, with class, field and damage information filled in.
std::vector<TBlockSnapshot> Snapshot();
// Gives the kept freed blocks back to the system; called once they were reported.
void ReleaseFreedBlocks();
// Blocks currently carrying a header (allocated or kept).
std::size_t WatchedBlockCount();

// Time stamps mark the chronological report; a block remembers the last one recorded before it.
void AddTimeStamp(const std::string& name);
std::vector<std::string> TimeStamps();

// The return addresses of the caller's callers, skipping `skip` frames above the caller.
void Capture(TCallStack& stack, int skip);
// The first entry that lies in the program's own code, else the first entry.
void* FirstOwnFrame(const TCallStack& stack);
// Whether the address lies in the program file's own code.
bool InProgramCode(const void* address);

// The freed, trapped instance at `object`, or null: only blocks the checker keeps qualify.
const TBlockHeader* FreedInstance(const void* object);

// Marks the current thread as running the checker's own code: its allocations are not watched.
class CheckerScope {
public:
    CheckerScope();
    ~CheckerScope();
    CheckerScope(const CheckerScope&) = delete;
    CheckerScope& operator=(const CheckerScope&) = delete;

private:
    bool previous_;
};

}  // namespace hook
}  // namespace diagnostics
