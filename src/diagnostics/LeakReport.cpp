// Writes the report in the order and with the texts the log's readers know.
#include "diagnostics/LeakReport.h"

#include "diagnostics/LeakCheck.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace diagnostics {
namespace {

// Every line of the report ends in CR LF on every platform, so the texts compared against the log
// stay byte-for-byte the same.
const QString kLineEnd = QStringLiteral("\r\n");

// Decides by kind whether a block belongs in the report at all; any kind other than an instance or
// ReallocMem, GetMem included, follows ReportGetMem.
bool Reported(const TBlockSnapshot& block, const TLeakCheckSettings& settings) {
    switch (block.Kind) {
        case bkInstance: return settings.ReportInstances;
        case bkReallocMem: return settings.ReportReallocMem;
        default: return settings.ReportGetMem;
    }
}

// Two blocks count as one leak only when kind, size and field number match, plus the class name
// for instances, the owner's class name and destroyed flag for field blocks, and all 27 allocation
// stack entries; class names are compared rather than type_info pointers.
bool SameLeak(const TBlockSnapshot& a, const TBlockSnapshot& b) {
    if (a.Kind != b.Kind || a.Size != b.Size || a.FieldNumber != b.FieldNumber) return false;
    if (a.Kind == bkInstance && ClassName(a.Class) != ClassName(b.Class)) return false;
    if (a.FieldNumber > 0 &&
        (ClassName(a.FieldOwner) != ClassName(b.FieldOwner) || a.OwnerDestroyed != b.OwnerDestroyed))
        return false;
    return a.AllocStack == b.AllocStack;
}

// Mixes size, kind and every stack entry, all of which SameLeak requires to be equal, so blocks
// SameLeak calls alike always land in the same bucket; different leaks can still collide, which is
// why each bucket entry is checked with SameLeak.
std::size_t LeakHash(const TBlockSnapshot& block) {
    std::size_t hash = std::hash<std::size_t>()(block.Size) * 31 + block.Kind;
    for (void* address : block.AllocStack) hash = hash * 1000003u ^ std::hash<void*>()(address);
    return hash;
}

}  // namespace

bool FindLeaks(const std::vector<TBlockSnapshot>& blocks, const TLeakCheckSettings& settings, TLeakList& leaks,
               TBlockList& chronological) {
    // A multimap because several distinct leaks may share one hash.
    std::unordered_multimap<std::size_t, std::size_t> byHash;  // hash -> index into leaks
    bool reachedMax = false;
    for (const TBlockSnapshot& block : blocks) {
        if (block.Freed || !Reported(block, settings)) continue;
        // The limit is checked before matching, so once MaxLeak distinct leaks exist the scan
        // stops at the next reported block, even one that would have matched an existing leak.
        if (static_cast<int>(leaks.size()) >= settings.MaxLeak) {
            reachedMax = true;
            break;
        }
        const std::size_t hash = LeakHash(block);
        // Stays -1 when no existing leak matched, which makes this block a new leak.
        int number = -1;
        for (auto [it, end] = byHash.equal_range(hash); it != end; ++it)
            if (SameLeak(*leaks[it->second].Block, block)) {
                ++leaks[it->second].Count;
                number = leaks[it->second].Number;
                break;
            }
        if (number < 0) {
            // A leak's number is its index in leaks, given in scan order; with newest-first input
            // the newest distinct leak is #0.
            number = static_cast<int>(leaks.size());
            byHash.emplace(hash, leaks.size());
            // Keeps a pointer into blocks, so the snapshot vector must outlive leaks and
            // chronological.
            leaks.push_back(TLeak{&block, 1, number});
        }
        chronological.emplace_back(&block, number);
    }
    // The input is newest first; reversing makes the list oldest first, the order in which time
    // stamps were recorded.
    std::reverse(chronological.begin(), chronological.end());
    return reachedMax;
}

QString BlockText(const TBlockSnapshot& block) {
    switch (block.Kind) {
        case bkInstance: return QStringLiteral("Instance of ") + ClassName(block.Class);
        case bkReallocMem: return QStringLiteral("Reallocated memory (ReallocMem)");
        default: return QStringLiteral("User allocated memory (GetMem)");
    }
}

// Null entries are skipped but the index keeps its place, so entries 0 and 2 set with 1 empty give
// lines "- 0" and "- 2".
QString FormatStack(const TCallStack& stack, const QString& prefix, const AddressDescriber& describe) {
    QString text;
    for (int i = 0; i < kCallStackDepth; ++i)
        if (stack[i])
            text += prefix + QStringLiteral("call stack - ") + QString::number(i) + QStringLiteral(" : ") +
                    describe(stack[i]) + kLineEnd;
    return text;
}

QString FormatLeakReport(const std::vector<TBlockSnapshot>& blocks, const std::vector<std::string>& timeStamps,
                         const QString& banner, const TLeakCheckSettings& settings, const AddressDescriber& describe) {
    TLeakList leaks;
    TBlockList chronological;
    const bool reachedMax = FindLeaks(blocks, settings, leaks, chronological);
    std::size_t total = 0;
    // Sums every leaked block, not one per leak, and only up to where MaxLeak stopped the scan,
    // which is why the text then says "at least".
    for (const auto& [block, number] : chronological) total += block->Size;

    QString text = banner + kLineEnd;
    text += reachedMax ? QStringLiteral("Total leak not accurate due to MaxLeak constant reached, but at least ")
                       : QStringLiteral("Total leak: ");
    text += QString::number(total) + QStringLiteral(" bytes") + kLineEnd;

    text += kLineEnd + QStringLiteral("*** LEAKCHK: Blocks STILL allocated ***") + kLineEnd;
    for (const TLeak& leak : leaks) {
        const TBlockSnapshot& block = *leak.Block;
        text += QStringLiteral("Leak #") + QString::number(leak.Number) + QLatin1Char(' ') + BlockText(block);
        text += QStringLiteral("\tSize: ") + QString::number(block.Size);
        text += QLatin1Char('\t') + QString::number(leak.Count) +
                (leak.Count < 2 ? QStringLiteral(" Occurence") : QStringLiteral(" Occurences"));
        if (block.FieldNumber > 0)
            text += QStringLiteral("\tWas field #") + QString::number(block.FieldNumber) +
                    QStringLiteral(" of an instance of ") + ClassName(block.FieldOwner) +
                    (block.OwnerDestroyed ? QStringLiteral(" (destroyed)") : QStringLiteral(" (not destroyed)"));
        text += kLineEnd + FormatStack(block.AllocStack, QStringLiteral("\t"), describe);
    }
    text += QStringLiteral("*** LEAKCHK: End of allocated blocks ***") + kLineEnd;

    text += QStringLiteral("*** LEAKCHK: Chronological leak information ***") + kLineEnd;
    const int stampCount = static_cast<int>(timeStamps.size());
    // Indexes timeStamps directly; the callers below keep index within 0 .. stampCount - 1.
    auto stampLine = [&](int index) -> QString {
        return QStringLiteral("  Time stamp: \"") + QString::fromStdString(timeStamps[index]) + QLatin1Char('"') +
               kLineEnd;
    };
    int stamp = 0;
    // The first stamp is written before any block, so blocks with no stamp (-1) never advance past
    // it.
    if (stampCount > 0) text += stampLine(0);
    for (const auto& [block, number] : chronological) {
        while (stamp < std::min(block->TimeStamp, stampCount - 1)) text += stampLine(++stamp);
        text += QStringLiteral("* ") + BlockText(*block) + QStringLiteral(" (Leak #") + QString::number(number) +
                QStringLiteral(") Size: ") + QString::number(block->Size) + kLineEnd;
    }
    while (stamp < stampCount - 1) text += stampLine(++stamp);
    text += QStringLiteral("*** LEAKCHK: End of chronological leak information ***") + kLineEnd;

    text += QStringLiteral("*** LEAKCHK: Blocks written to after destruction ***") + kLineEnd;
    // Damaged freed blocks are collected in snapshot order and capped by MaxLeak on their own,
    // independently of the leak count.
    std::vector<const TBlockSnapshot*> damaged;
    bool damagedReachedMax = false;
    for (const TBlockSnapshot& block : blocks) {
        if (!block.Freed || !block.Damaged) continue;
        if (static_cast<int>(damaged.size()) >= settings.MaxLeak) {
            damagedReachedMax = true;
            break;
        }
        damaged.push_back(&block);
    }
    text += damagedReachedMax
                ? QStringLiteral("\tNumber of bad blocks not accurate  due to MaxLeak constant reached, but at least ")
                : QStringLiteral("\tBad blocks count: ");
    text += QString::number(damaged.size()) + kLineEnd;
    for (const TBlockSnapshot* block : damaged) {
        text += QStringLiteral("\t* Destroyed block damaged") + kLineEnd;
        text += QStringLiteral("\t\tCall stack at allocation time:") + kLineEnd;
        text += FormatStack(block->AllocStack, QStringLiteral("\t\t\t"), describe);
        text += QStringLiteral("\t\tDestroyed at: ") + describe(block->FreedAt) + kLineEnd;
    }
    text += QStringLiteral("*** LEAKCHK: End of blocks written to after destruction ***") + kLineEnd;
    return text;
}

void WriteLeakLog(const QString& logFileName, const QString& report) {
    // The whole report goes to this side file first.
    const QString temporary = logFileName + QStringLiteral(".$$$");
    QFile file(temporary);
    // Closes and deletes the side file before throwing, so a failed write leaves no partial file
    // behind.
    auto fail = [&](const QString& what, const QString& error) {
        file.close();
        QFile::remove(temporary);
        throw EInOutError(
            QStringLiteral("The leak report could not be written to \"%1\": %2 (%3)").arg(logFileName, what, error));
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot create"), file.errorString());
    const QByteArray bytes = report.toUtf8();
    // A short write and a failed flush both count as a write failure.
    if (file.write(bytes) != bytes.size() || !file.flush()) fail(QStringLiteral("cannot write"), file.errorString());
    file.close();
    // One rename replaces the old log: it stays as it was when this fails.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(logFileName).constData()) != 0)
        fail(QStringLiteral("cannot replace the log"), QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace diagnostics
