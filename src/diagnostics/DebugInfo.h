// The program file's own debug information: units (source files) with their line tables, and routines.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace diagnostics {

// Addresses are the program file's own (before it is placed in memory).
struct TAddressToLine {
    std::uint64_t Address = 0;
    int Line = 0;
};

struct TUnitDebugInfos {
    QString Name;                       // the source file's name without path
    std::vector<TAddressToLine> Lines;  // in address order
    std::uint64_t LastAddress = 0;      // the last address its lines cover
};

struct TRoutineDebugInfos {
    QString Name;  // as the symbol table has it; demangled when described
    std::uint64_t StartAddress = 0;
    std::uint64_t EndAddress = 0;  // start + length - 1
};

class TDebugInfo {
public:
    // Reads the ELF file's symbol table and DWARF line tables; a file without them yields none.
    void Read(const QString& fileName);

    const std::vector<TUnitDebugInfos>& Units() const { return units_; }
    const std::vector<TRoutineDebugInfos>& Routines() const { return routines_; }
    // Where the file's code section starts.
    std::uint64_t CodeStart() const { return codeStart_; }

    const TUnitDebugInfos* FindUnit(std::uint64_t address) const;
    const TRoutineDebugInfos* FindRoutine(std::uint64_t address) const;
    // The line of the last entry not above the address; 0 when the address lies before the unit's first line.
    static int FindLine(const TUnitDebugInfos& unit, std::uint64_t address);

private:
    std::vector<TUnitDebugInfos> units_;
    std::vector<TRoutineDebugInfos> routines_;
    std::uint64_t codeStart_ = 0;
};

}  // namespace diagnostics
