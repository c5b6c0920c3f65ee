// Allocations and objects made at known source lines, for the leak checker's tests.
#pragma once

#include <cstddef>

namespace leak_fixture {

// The lines of the calls that allocate, as the debug information has them.
extern const int kGetMemLine;
extern const int kReallocLine;
extern const int kNewObjectLine;
extern const int kFreeLine;

class TLeakyBase {
public:
    virtual ~TLeakyBase();
    virtual int Value() const;
};

class TLeakyObject : public TLeakyBase {
public:
    int Value() const override;
    void* Buffer = nullptr;  // a field pointing at another block
    char Padding[40] = {};
};

class TCallback {
public:
    virtual ~TCallback();
    virtual int Notify();
};

// An object with a second class table, reached through a TCallback pointer.
class TTwoFaced : public TLeakyBase, public TCallback {
public:
    int Notify() override;
};

void* LeakGetMem(std::size_t size);
// Count blocks from one call site.
void LeakSeveral(void** blocks, int count, std::size_t size);
void* GrowBlock(void* block, std::size_t size);
void FreeBlock(void* block);
TLeakyObject* NewObject();
TTwoFaced* NewTwoFaced();
void DeleteObject(TLeakyBase* object);
// Calls through the class table, as any stale pointer would.
int CallValue(const TLeakyBase* object);
int CallNotify(TCallback* callback);
// Raises an exception that nothing may catch.
void ThrowUncaught() noexcept;

}  // namespace leak_fixture
