// The leak checker's report: leaks grouped and counted, in chronological order, and damaged freed blocks.
#pragma once

#include "diagnostics/LeakHook.h"

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace diagnostics {

struct TLeakCheckSettings;

// One distinct leak: the first block found of it, how many alike, its number.
struct TLeak {
    const TBlockSnapshot* Block = nullptr;
    int Count = 1;
    int Number = 0;
};
using TLeakList = std::vector<TLeak>;
// Leaked blocks with their leak's number.
using TBlockList = std::vector<std::pair<const TBlockSnapshot*, int>>;

// Turns an address into the text the report shows for it.
using AddressDescriber = std::function<QString(const void*)>;

// The distinct leaks among the blocks (newest first) and every leaked block with its leak's number, oldest
// first; true when the most distinct leaks the settings allow were reached.
bool FindLeaks(const std::vector<TBlockSnapshot>& blocks, const TLeakCheckSettings& settings, TLeakList& leaks,
               TBlockList& chronological);

QString FormatLeakReport(const std::vector<TBlockSnapshot>& blocks, const std::vector<std::string>& timeStamps,
                         const QString& banner, const TLeakCheckSettings& settings, const AddressDescriber& describe);

// One line per entry: prefix, "call stack - ", index, " : ", the address text, CR LF.
QString FormatStack(const TCallStack& stack, const QString& prefix, const AddressDescriber& describe);

// "Instance of " + class, "User allocated memory (GetMem)" or "Reallocated memory (ReallocMem)".
QString BlockText(const TBlockSnapshot& block);

// The report goes to the log name plus ".$$$" first, then replaces the old log. Raises EInOutError when a
// step fails; the old log is then left as it was.
void WriteLeakLog(const QString& logFileName, const QString& report);

}  // namespace diagnostics
