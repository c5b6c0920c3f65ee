// The trap class of freed objects: any virtual call on a freed instance lands in one of its entries.
#pragma once

#include <QString>

// Its name is what typeid() of a freed instance answers.
class ReleasedInstance {
public:
    virtual ~ReleasedInstance() = default;
};

namespace diagnostics {

// Entries of the trap table: the eight standard operations before the class pointer, then virtual operations.
constexpr int kStandardOperations = 8;
constexpr int kTrapEntries = 201;

// The class pointer a freed instance is given.
const void* ReleasedInstanceTable();
// The table pointer given to the interface tables of a freed instance.
const void* FreedInterfaceTable();

// "SafeCallException" .. "Destroy" for the standard entries, else the virtual operation's number, from 1.
QString TrapOperationName(int entry);

}  // namespace diagnostics
