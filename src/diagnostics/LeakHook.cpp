// The process's malloc, calloc, realloc and free, passing straight to the C library until the checker starts.
//
// A watched block is [TBlockHeader][tag][user data]. The tag, the word in front of the user data, holds the
// user address mixed with a per-process value and has its top bit set; in front of a block of the C library
// that word is the chunk's size, which never has the top bit set, so free() tells the two kinds apart without a
// lock and without ever reading outside the C library's own chunk header.
//
// Safety rules: nothing that takes another lock (the unwinder takes the loader's, so call stacks are captured
// before) runs while the checker's lock is held; the checker's own allocations, under the lock or not, are made
// with the current thread marked and pass straight to the C library.
#include "diagnostics/LeakHook.h"
#include "diagnostics/ReleasedInstance.h"

#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <link.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <unordered_set>

extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* block, size_t size) noexcept;
void __libc_free(void* block) noexcept;
}

namespace diagnostics::hook {
namespace {

constexpr std::uintptr_t kTagBit = std::uintptr_t(1) << (sizeof(std::uintptr_t) * 8 - 1);
// The header and the tag, rounded so that user data keeps malloc's alignment.
constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr std::size_t kHeaderBytes =
    (sizeof(TBlockHeader) + sizeof(std::uintptr_t) + kAlignment - 1) / kAlignment * kAlignment;
// Damage is looked for in freed blocks of these sizes only: bigger ones cost too much to compare.
constexpr std::size_t kSmallestChecked = 6;
constexpr std::size_t kLargestChecked = 4000;

// Everything below is constant-initialised: valid before any constructor of the process has run.
std::atomic<bool> g_active{false};
// True while any watched block may exist; until then free() and realloc() look no further.
std::atomic<bool> g_everStarted{false};
std::atomic<std::uintptr_t> g_magic{0x5a17c0de9e3779b9u};
unsigned char g_fill = 0;
pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
TBlockHeader* g_newest = nullptr;
std::size_t g_watched = 0;
std::unordered_set<const void*>* g_live = nullptr;  // user data of the allocated watched blocks
std::vector<std::string>* g_stamps = nullptr;
bool g_forkHandlers = false;

// Readable segments of the loaded files, where class records live; the program's own code.
struct Range {
    std::uintptr_t begin = 0, end = 0;
};
constexpr int kMaxRanges = 1024;
Range g_ranges[kMaxRanges];
int g_rangeCount = 0;
Range g_programCode;
// The class records of the three kinds of C++ type information, to recognise a class pointer.
const void* g_typeInfoKinds[3] = {};

__attribute__((tls_model("initial-exec"))) thread_local bool t_inChecker = false;

class Lock {
public:
    Lock() { pthread_mutex_lock(&g_lock); }
    ~Lock() { pthread_mutex_unlock(&g_lock); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

std::uintptr_t TagFor(const void* user) {
    return (reinterpret_cast<std::uintptr_t>(user) ^ g_magic.load(std::memory_order_relaxed)) | kTagBit;
}
std::uintptr_t& TagOf(void* user) { return static_cast<std::uintptr_t*>(user)[-1]; }
bool IsWatched(const void* user) { return static_cast<const std::uintptr_t*>(user)[-1] == TagFor(user); }
TBlockHeader* HeaderOf(void* user) { return reinterpret_cast<TBlockHeader*>(static_cast<char*>(user) - kHeaderBytes); }
void* UserOf(TBlockHeader* header) { return reinterpret_cast<char*>(header) + kHeaderBytes; }

// Keeps a call in the caller's frame (no tail call), so that frames can be skipped by count.
template <class T>
T KeepFrame(T value) {
    asm volatile("" : "+r"(value));
    return value;
}
inline void KeepFrame() { asm volatile("" ::: "memory"); }

// Ranges are kept sorted by start; they do not overlap.
bool Readable(std::uintptr_t address, std::size_t length) {
    if (address + length < address) return false;
    const Range* first = g_ranges;
    const Range* after = std::upper_bound(first, first + g_rangeCount, address,
                                          [](std::uintptr_t a, const Range& r) { return a < r.begin; });
    return after != first && address + length <= (after - 1)->end;
}

// The class whose virtual table `word` points into, or null. Only the loaded files' readable segments are read.
// `primary`: the word is an object's first one, whose table says the object starts there.
const std::type_info* ClassOfPointer(std::uintptr_t word, bool primary) {
    if (word < 2 * sizeof(void*) || !Readable(word - 2 * sizeof(void*), 2 * sizeof(void*))) return nullptr;
    const auto* table = reinterpret_cast<const std::uintptr_t*>(word);
    if (primary && table[-2] != 0) return nullptr;
    std::uintptr_t typeInfo = table[-1];
    if (!Readable(typeInfo, 2 * sizeof(void*))) return nullptr;
    const void* kind = *reinterpret_cast<const void* const*>(typeInfo);
    for (const void* known : g_typeInfoKinds)
        if (kind == known) return reinterpret_cast<const std::type_info*>(typeInfo);
    return nullptr;
}

struct Collected {
    int files = 0;
    std::vector<Range> ranges;
    Range programCode;
};

int CollectRanges(dl_phdr_info* info, size_t, void* data) {
    auto* collected = static_cast<Collected*>(data);
    const bool program = collected->files++ == 0;  // the program itself comes first
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_R)) continue;
        Range range{info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz};
        if (program && (segment.p_flags & PF_X)) collected->programCode = range;
        collected->ranges.push_back(range);
    }
    return 0;
}

// Called with the thread marked and without the lock (the loader takes its own); copied in under the lock.
void RefreshRanges() {
    Collected collected;
    collected.ranges.reserve(256);
    dl_iterate_phdr(&CollectRanges, &collected);
    Lock lock;
    std::sort(collected.ranges.begin(), collected.ranges.end(),
              [](const Range& a, const Range& b) { return a.begin < b.begin; });
    g_rangeCount = std::min<int>(collected.ranges.size(), kMaxRanges);
    std::copy_n(collected.ranges.begin(), g_rangeCount, g_ranges);
    g_programCode = collected.programCode;
}

void LearnTypeInfoKinds() {
    struct Plain {
        virtual ~Plain() = default;
    };
    struct Single : Plain {};
    struct Other {
        virtual ~Other() = default;
    };
    struct Multiple : Plain, Other {};
    g_typeInfoKinds[0] = *reinterpret_cast<const void* const*>(&typeid(Plain));
    g_typeInfoKinds[1] = *reinterpret_cast<const void* const*>(&typeid(Single));
    g_typeInfoKinds[2] = *reinterpret_cast<const void* const*>(&typeid(Multiple));
}

// A fork copies the lock as it is; whoever held it in the parent does not exist in the child.
void ForkPrepare() { pthread_mutex_lock(&g_lock); }
void ForkDone() { pthread_mutex_unlock(&g_lock); }

void Unlink(TBlockHeader* header) {
    if (header->Newer) header->Newer->Next = header->Next;
    else g_newest = header->Next;
    if (header->Next) header->Next->Newer = header->Newer;
    --g_watched;
}

// Takes a block out of the chain, under the lock; false when it is not the checker's to give back (another
// thread gave it back already, or the program frees a block the checker keeps).
bool Detach(void* user, bool kept) {
    TBlockHeader* header = HeaderOf(user);
    if (TagOf(user) != TagFor(user) || (header->FreedAt != nullptr) != kept) return false;
    if (!kept && g_live) g_live->erase(user);
    Unlink(header);
    TagOf(user) = 0;
    // Trap classes left in the memory would make its next user's uninitialised data look like objects.
    if (kept) std::memset(user, 0, header->Size);
    if (g_watched == 0 && !g_active.load(std::memory_order_relaxed))
        g_everStarted.store(false, std::memory_order_relaxed);
    return true;
}

// Gives an allocated watched block back to the C library. Called without the lock.
void Release(void* user) {
    {
        Lock lock;
        if (!Detach(user, false)) return;
    }
    TBlockHeader* header = HeaderOf(user);
    header->~TBlockHeader();
    __libc_free(header);
}

__attribute__((noinline)) void* WatchedAlloc(std::size_t size, TBlockKind kind) {
    CheckerScope scope;
    if (size > SIZE_MAX - kHeaderBytes) {
        errno = ENOMEM;
        return nullptr;
    }
    void* raw = __libc_malloc(kHeaderBytes + size);
    if (!raw) return nullptr;
    auto* header = new (raw) TBlockHeader;
    header->Kind = kind;
    header->Size = size;
    // Frames above the caller of malloc: this one, and the entry point.
    Capture(header->AllocStack, 2);
    void* user = UserOf(header);
    Lock lock;
    header->TimeStamp = g_stamps ? static_cast<int>(g_stamps->size()) - 1 : -1;
    header->Next = g_newest;
    if (g_newest) g_newest->Newer = header;
    g_newest = header;
    ++g_watched;
    try {
        if (g_live) g_live->insert(user);
    } catch (const std::bad_alloc&) {
        // Field information is the only thing lost.
    }
    TagOf(user) = TagFor(user);
    return user;
}

// Fills a freed block and keeps it, so that writes and calls through stale pointers show.
__attribute__((noinline)) void KeepFreed(void* user) {
    CheckerScope scope;
    TCallStack stack{};
    // Frames above the caller of free: this one, WatchedFree and the entry point.
    Capture(stack, 3);
    void* freedAt = FirstOwnFrame(stack);
    if (!freedAt) freedAt = __builtin_return_address(0);
    TBlockHeader* header = HeaderOf(user);
    auto* words = static_cast<std::uintptr_t*>(user);
    const std::size_t wordCount = header->Size / sizeof(std::uintptr_t);
    Lock lock;
    if (TagOf(user) != TagFor(user) || header->FreedAt) return;  // freed twice: the first free stands
    header->FreedAt = freedAt;
    if (g_live) g_live->erase(user);
    const std::type_info* cls = wordCount > 0 ? ClassOfPointer(words[0], true) : nullptr;
    if (cls) {
        header->Kind = bkInstance;
        header->Class = cls;
    }
    // Interface tables further in the object are found before the fill wipes them.
    constexpr int kMaxInterfaces = 64;
    std::size_t interfaces[kMaxInterfaces];
    int interfaceCount = 0;
    for (std::size_t i = 1; cls && i < wordCount; ++i) {
        if (g_live && g_live->count(reinterpret_cast<const void*>(words[i]))) {
            TBlockHeader* field = HeaderOf(reinterpret_cast<void*>(words[i]));
            field->FieldNumber = static_cast<int>(i);
            field->FieldOwner = cls;
            field->OwnerDestroyed = true;
        } else if (interfaceCount < kMaxInterfaces && ClassOfPointer(words[i], false)) {
            interfaces[interfaceCount++] = i;
        }
    }
    std::memset(user, g_fill, header->Size);
    if (cls) {
        words[0] = reinterpret_cast<std::uintptr_t>(ReleasedInstanceTable());
        for (int i = 0; i < interfaceCount; ++i)
            words[interfaces[i]] = reinterpret_cast<std::uintptr_t>(FreedInterfaceTable());
    }
}

// Out of line, so that free() stays a test and a jump until the checker has started.
__attribute__((noinline)) void WatchedFree(void* user) {
    if (g_active.load(std::memory_order_relaxed) && !t_inChecker) KeepFreed(user);
    else Release(user);
    KeepFrame();
}

bool DataDamaged(const TBlockHeader& header, const void* user) {
    if (header.Size < kSmallestChecked || header.Size > kLargestChecked) return false;
    // The first word holds the trap class of an instance; interface tables were trapped too.
    const auto* bytes = static_cast<const unsigned char*>(user);
    const auto interfaceTable = reinterpret_cast<std::uintptr_t>(FreedInterfaceTable());
    for (std::size_t i = sizeof(std::uintptr_t); i < header.Size; ++i) {
        if (bytes[i] == g_fill) continue;
        std::size_t word = i / sizeof(std::uintptr_t);
        if (header.Kind == bkInstance && (word + 1) * sizeof(std::uintptr_t) <= header.Size &&
            static_cast<const std::uintptr_t*>(user)[word] == interfaceTable) {
            i = (word + 1) * sizeof(std::uintptr_t) - 1;
            continue;
        }
        return true;
    }
    return false;
}

}  // namespace

CheckerScope::CheckerScope() : previous_(t_inChecker) { t_inChecker = true; }
CheckerScope::~CheckerScope() { t_inChecker = previous_; }

bool Start(unsigned char fillValue) {
    CheckerScope scope;
    if (g_active.load()) return false;
    // The first call loads the unwinder, which allocates: done here rather than inside an allocation.
    TCallStack warmUp{};
    Capture(warmUp, 0);
    LearnTypeInfoKinds();
    RefreshRanges();
    if (!g_forkHandlers) {
        pthread_atfork(&ForkPrepare, &ForkDone, &ForkDone);
        g_forkHandlers = true;
    }
    Lock lock;
    if (!g_live) g_live = new std::unordered_set<const void*>;
    if (!g_stamps) g_stamps = new std::vector<std::string>;
    g_stamps->clear();
    // Blocks left from an earlier run keep no stamp of the new one.
    for (TBlockHeader* header = g_newest; header; header = header->Next) header->TimeStamp = -1;
    g_fill = fillValue;
    if (g_watched == 0) g_magic ^= reinterpret_cast<std::uintptr_t>(&warmUp) * 0x9e3779b97f4a7c15u;  // no tags yet
    g_everStarted.store(true);
    g_active.store(true);
    return true;
}

void Stop() { g_active.store(false); }
bool Active() { return g_active.load(); }

std::vector<TBlockSnapshot> Snapshot() {
    CheckerScope scope;
    RefreshRanges();
    Lock lock;
    std::vector<TBlockSnapshot> blocks;
    blocks.reserve(g_watched);
    for (TBlockHeader* header = g_newest; header; header = header->Next) {
        void* user = UserOf(header);
        TBlockSnapshot block;
        block.Freed = header->FreedAt != nullptr;
        block.FreedAt = header->FreedAt;
        block.Kind = header->Kind;
        block.Class = header->Class;
        if (!block.Freed && header->Size >= sizeof(std::uintptr_t)) {
            const std::type_info* cls = ClassOfPointer(*static_cast<std::uintptr_t*>(user), true);
            if (cls && *cls != typeid(ReleasedInstance)) {
                block.Kind = bkInstance;
                block.Class = cls;
            }
        }
        block.AllocStack = header->AllocStack;
        block.Size = header->Size;
        block.TimeStamp = header->TimeStamp;
        block.Damaged = block.Freed && DataDamaged(*header, user);
        blocks.push_back(block);
    }
    // Blocks held by live instances: their field numbers, unless a destroyed owner named them already.
    std::size_t index = 0;
    for (TBlockHeader* header = g_newest; header; header = header->Next, ++index) {
        if (blocks[index].Freed || blocks[index].Kind != bkInstance || !g_live) continue;
        const auto* words = static_cast<const std::uintptr_t*>(UserOf(header));
        for (std::size_t i = 1; i < header->Size / sizeof(std::uintptr_t); ++i) {
            if (!g_live->count(reinterpret_cast<const void*>(words[i]))) continue;
            TBlockHeader* field = HeaderOf(reinterpret_cast<void*>(words[i]));
            if (field->FieldNumber > 0 && field->OwnerDestroyed) continue;
            field->FieldNumber = static_cast<int>(i);
            field->FieldOwner = blocks[index].Class;
            field->OwnerDestroyed = false;
        }
    }
    index = 0;
    for (TBlockHeader* header = g_newest; header; header = header->Next, ++index) {
        blocks[index].FieldNumber = header->FieldNumber;
        blocks[index].FieldOwner = header->FieldOwner;
        blocks[index].OwnerDestroyed = header->OwnerDestroyed;
    }
    return blocks;
}

void ReleaseFreedBlocks() {
    CheckerScope scope;
    std::vector<TBlockHeader*> freed;
    {
        Lock lock;
        for (TBlockHeader *header = g_newest, *next = nullptr; header; header = next) {
            next = header->Next;
            if (header->FreedAt && Detach(UserOf(header), true)) freed.push_back(header);
        }
    }
    for (TBlockHeader* header : freed) {
        header->~TBlockHeader();
        __libc_free(header);
    }
}

std::size_t WatchedBlockCount() {
    Lock lock;
    return g_watched;
}

void AddTimeStamp(const std::string& name) {
    CheckerScope scope;
    Lock lock;
    if (g_stamps) g_stamps->push_back(name);
}

std::vector<std::string> TimeStamps() {
    CheckerScope scope;
    Lock lock;
    return g_stamps ? *g_stamps : std::vector<std::string>{};
}

__attribute__((noinline)) void Capture(TCallStack& stack, int skip) {
    void* frames[kCallStackDepth + 8];
    // One more for this frame.
    const int wanted = std::min<int>(kCallStackDepth + skip + 1, kCallStackDepth + 8);
    const int count = backtrace(frames, wanted);
    stack.fill(nullptr);
    for (int i = skip + 1, j = 0; i < count && j < kCallStackDepth; ++i, ++j)
        // A return address points after the call; one byte back lies on the call itself.
        stack[j] = static_cast<char*>(frames[i]) - 1;
}

void* FirstOwnFrame(const TCallStack& stack) {
    for (void* address : stack)
        if (address && InProgramCode(address)) return address;
    return stack[0];
}

bool InProgramCode(const void* address) {
    auto value = reinterpret_cast<std::uintptr_t>(address);
    return value >= g_programCode.begin && value < g_programCode.end;
}

const TBlockHeader* FreedInstance(const void* object) {
    if (!object || !g_everStarted.load() || !IsWatched(object)) return nullptr;
    const TBlockHeader* header = HeaderOf(const_cast<void*>(object));
    if (!header->FreedAt || header->Kind != bkInstance) return nullptr;
    return header;
}

}  // namespace diagnostics::hook

using namespace diagnostics;

extern "C" {

// The entry points are defined for the whole process: the C and C++ libraries call them too.
__attribute__((visibility("default"))) void* malloc(size_t size) noexcept {
    if (!hook::g_active.load(std::memory_order_relaxed) || hook::t_inChecker) return __libc_malloc(size);
    return hook::KeepFrame(hook::WatchedAlloc(size, bkGetMem));
}

__attribute__((visibility("default"))) void* calloc(size_t count, size_t size) noexcept {
    if (!hook::g_active.load(std::memory_order_relaxed) || hook::t_inChecker) return __libc_calloc(count, size);
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    void* user = hook::KeepFrame(hook::WatchedAlloc(count * size, bkGetMem));
    if (user) std::memset(user, 0, count * size);
    return user;
}

__attribute__((visibility("default"))) void free(void* block) noexcept {
    if (!hook::g_everStarted.load(std::memory_order_relaxed) || !block || !hook::IsWatched(block))
        return __libc_free(block);
    hook::WatchedFree(block);
    hook::KeepFrame();
}

__attribute__((visibility("default"))) void* realloc(void* block, size_t size) noexcept {
    if (!hook::g_everStarted.load(std::memory_order_relaxed)) return __libc_realloc(block, size);
    const bool watching = hook::g_active.load(std::memory_order_relaxed) && !hook::t_inChecker;
    if (!block) return watching ? hook::KeepFrame(hook::WatchedAlloc(size, bkReallocMem)) : __libc_malloc(size);
    // Blocks from before the start stay unwatched.
    if (!hook::IsWatched(block)) return __libc_realloc(block, size);
    if (size == 0) {
        hook::WatchedFree(block);
        return nullptr;
    }
    void* moved = watching ? hook::KeepFrame(hook::WatchedAlloc(size, bkReallocMem)) : __libc_malloc(size);
    if (!moved) return nullptr;  // the old block stays as it was
    std::memcpy(moved, block, std::min(size, hook::HeaderOf(block)->Size));
    hook::WatchedFree(block);
    return moved;
}

__attribute__((visibility("default"))) size_t malloc_usable_size(void* block) noexcept {
    if (block && hook::g_everStarted.load(std::memory_order_relaxed) && hook::IsWatched(block))
        return hook::HeaderOf(block)->Size;
    using Real = size_t (*)(void*);
    static Real real = [] {
        hook::CheckerScope scope;
        return reinterpret_cast<Real>(dlsym(RTLD_NEXT, "malloc_usable_size"));
    }();
    return real ? real(block) : 0;
}

}  // extern "C"
