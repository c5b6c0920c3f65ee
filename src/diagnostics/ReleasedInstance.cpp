// The trap tables: 201 entries each, every entry a function of its own that knows its number.
#include "diagnostics/ReleasedInstance.h"

#include "diagnostics/LeakCheck.h"
#include "diagnostics/LeakHook.h"

#include <array>
#include <utility>

namespace diagnostics {
namespace {

// Looks the header up at self, then at second, and throws EBadInstance naming the operation, the
// class, where it was freed and its first own allocation frame; unknown parts keep their
// placeholder text.
[[noreturn]] void RaiseBadInstance(int entry, const void* self, const void* second) {
    // Keeps the allocations made while building the message out of the watched chain.
    hook::CheckerScope scope;
    // A call that returns a large value passes the place for it first and the object second.
    const TBlockHeader* header = hook::FreedInstance(self);
    if (!header) header = hook::FreedInstance(second);
    QString className = QStringLiteral("(unknown class)");
    QString destroyedAt = QStringLiteral("(unknown)");
    QString createdAt = destroyedAt;
    if (header) {
        className = ClassName(header->Class);
        destroyedAt = DescribeAddress(header->FreedAt);
        createdAt = DescribeAddress(hook::FirstOwnFrame(header->AllocStack));
    }
    throw EBadInstance(QStringLiteral("Call ") + TrapOperationName(entry) + QStringLiteral(" on a FREED instance of ") +
                       className + QStringLiteral(" (destroyed at ") + destroyedAt +
                       QStringLiteral(" - had been created at ") + createdAt + QStringLiteral(")"));
}

// Each entry number gets its own instantiation, so every table slot is a distinct function that
// passes its own number.
template <int Entry>
void VirtualTrap(const void* self, const void* second) {
    RaiseBadInstance(Entry, self, second);
}

template <int Entry>
void* InterfaceTrap() {
    // Reports the address it returns to and then returns null rather than throwing.
    FreedInterfaceCalled(__builtin_return_address(0));
    return nullptr;
}

// Laid out as the C++ runtime reads a class record: the offset to the object's start and the type
// information sit just before the class pointer.
struct TrapTable {
    // The standard operations sit before offsetToTop and typeInfo; ReleasedInstanceTable hands out
    // entries, so those lie at negative offsets from the class pointer.
    const void* standard[kStandardOperations];
    std::ptrdiff_t offsetToTop;
    const std::type_info* typeInfo;
    const void* entries[kTrapEntries - kStandardOperations];
};

struct InterfaceTable {
    std::ptrdiff_t offsetToTop;
    const std::type_info* typeInfo;
    const void* entries[kTrapEntries];
};

template <int... I>
TrapTable MakeTrapTable(std::integer_sequence<int, I...>) {
    // Value-initialising zeroes offsetToTop, telling the runtime the object starts at the pointer
    // itself.
    TrapTable table{};
    // traps[i] is VirtualTrap<i>: the first eight fill standard, the rest fill entries, so
    // entries[0] holds entry 8.
    const std::array<const void*, kTrapEntries> traps{reinterpret_cast<const void*>(&VirtualTrap<I>)...};
    for (int i = 0; i < kStandardOperations; ++i) table.standard[i] = traps[i];
    table.typeInfo = &typeid(ReleasedInstance);
    for (int i = kStandardOperations; i < kTrapEntries; ++i) table.entries[i - kStandardOperations] = traps[i];
    return table;
}

template <int... I>
InterfaceTable MakeInterfaceTable(std::integer_sequence<int, I...>) {
    // An interface table has no standard part: all 201 traps follow the type information.
    return InterfaceTable{0, &typeid(ReleasedInstance), {reinterpret_cast<const void*>(&InterfaceTrap<I>)...}};
}

const TrapTable& Traps() {
    // A function-local static is built once, on first use.
    static const TrapTable table = MakeTrapTable(std::make_integer_sequence<int, kTrapEntries>());
    return table;
}

const InterfaceTable& InterfaceTraps() {
    static const InterfaceTable table = MakeInterfaceTable(std::make_integer_sequence<int, kTrapEntries>());
    return table;
}

}  // namespace

// The class pointer points past the standard operations and type information, at the first virtual
// operation.
const void* ReleasedInstanceTable() { return Traps().entries; }
const void* FreedInterfaceTable() { return InterfaceTraps().entries; }

QString TrapOperationName(int entry) {
    static const char* const kNames[kStandardOperations] = {
        "SafeCallException", "AfterConstruction", "BeforeDestruction", "Dispatch",
        "DefaultHandler",    "NewInstance",       "FreeInstance",      "Destroy"};
    if (entry >= 0 && entry < kStandardOperations) return QLatin1String(kNames[entry]);
    // Numbers virtual operations from 1: entry 8 gives "1° virtual method", entry 10 "3° virtual
    // method".
    return QString::number(entry - kStandardOperations + 1) + QStringLiteral("° virtual method");
}

}  // namespace diagnostics
