// Each allocating call sits on the line its constant names.
#include "LeakFixture.h"

#include <cstdlib>
#include <stdexcept>

namespace leak_fixture {

TLeakyBase::~TLeakyBase() = default;
// The overrides return distinct values, so a call's result shows which override ran.
int TLeakyBase::Value() const { return 1; }
int TLeakyObject::Value() const { return 2; }
TCallback::~TCallback() = default;
int TCallback::Notify() { return 3; }
int TTwoFaced::Notify() { return 4; }

// __LINE__ + 2 is the line of the malloc call two lines below. The tests compare this number with
// the reported line, so adding a line between them breaks the tests.
const int kGetMemLine = __LINE__ + 2;
void* LeakGetMem(std::size_t size) {
    void* block = std::malloc(size);
    return block;
}

void LeakSeveral(void** blocks, int count, std::size_t size) {
    for (int i = 0; i < count; ++i) blocks[i] = LeakGetMem(size);
}

// The same rule holds here: the realloc call must stay two lines below this constant.
const int kReallocLine = __LINE__ + 2;
void* GrowBlock(void* block, std::size_t size) {
    void* grown = std::realloc(block, size);
    return grown;
}

// The offset is +1 here, because the free call sits on FreeBlock's own line, directly below.
const int kFreeLine = __LINE__ + 1;
void FreeBlock(void* block) { std::free(block); }

// The new expression must stay two lines below this constant.
const int kNewObjectLine = __LINE__ + 2;
TLeakyObject* NewObject() {
    TLeakyObject* object = new TLeakyObject;
    return object;
}

TTwoFaced* NewTwoFaced() { return new TTwoFaced; }

// Deleting through a base pointer reaches TLeakyObject's and TTwoFaced's destructors because
// ~TLeakyBase is virtual.
void DeleteObject(TLeakyBase* object) { delete object; }

int CallValue(const TLeakyBase* object) { return object->Value(); }
int CallNotify(TCallback* callback) { return callback->Notify(); }

// Raise is static, so it stays local to this unit. Its exception leaves the noexcept
// ThrowUncaught, which ends in std::terminate.
[[noreturn]] static void Raise() { throw std::runtime_error("uncaught"); }
void ThrowUncaught() noexcept { Raise(); }

}  // namespace leak_fixture
