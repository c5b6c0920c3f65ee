// The checker's states, its address texts and its end: report, debugger markers, clean-up.
#include "diagnostics/LeakCheck.h"

#include "diagnostics/DebugInfo.h"
#include "diagnostics/LeakReport.h"
#include "diagnostics/ReleasedInstance.h"
#include "util/DesktopOpen.h"

#include <cxxabi.h>
#include <link.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>

using namespace diagnostics;

namespace {

const QString kBanner = QStringLiteral("LeakCheck version 1.0");

// The one checker record of the process, guarded by its mutex. Its state moves from NotPrepared to
// Prepared in PrepareLocked, to Active in StartLeakCheck, and to Inactive in Deactivate. Only
// StartLeakCheck makes it Active again.
struct CheckerUnit {
    std::mutex mutex;  // guards everything below
    TCheckerState state = TCheckerState::NotPrepared;
    TDebugInfo debugInfo;
    std::uintptr_t loadBias = 0;  // where the program file was placed in memory
    std::uintptr_t codeBase = 0;  // the start of its code section in memory
    QString banner = kBanner;
    bool endRegistered = false;
    std::terminate_handler previousHandler = nullptr;
    std::FILE* severeLog = nullptr;  // open while the handler is installed
};

CheckerUnit& Unit() {
    // Made inside a CheckerScope, so this allocation, like every other checker allocation, passes
    // straight to the C library and is never watched.
    static CheckerUnit* unit = [] {
        hook::CheckerScope scope;
        return new CheckerUnit;  // never destroyed: the report at program end may still need it
    }();
    return *unit;
}

QString ProgramFileName() {
    char path[4096];
    // readlink adds no terminating zero, so the length it returns is used instead. A failure
    // returns -1 and gives an empty name.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? QFile::decodeName(QByteArray(path, length)) : QString();
}

// The program file's path with its extension replaced by the ending.
QString BesideProgram(const QString& ending) {
    const QFileInfo program(ProgramFileName());
    QString name = program.fileName();
    // Only the text after the last dot is removed. "/opt/app/tool.bin" gives "/opt/app/tool" +
    // ending, "archive.tar.gz" keeps "archive.tar", and a name without a dot is kept whole.
    if (!program.suffix().isEmpty()) name.chop(program.suffix().size() + 1);
    return program.absolutePath() + QLatin1Char('/') + name + ending;
}

int FirstFileBias(dl_phdr_info* info, size_t, void* data) {
    *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
    // Returning nonzero stops dl_iterate_phdr after the first file, so only the program's own bias
    // is stored.
    return 1;  // the program itself is the first
}

// Does its work once; after that the state is no longer NotPrepared, so later calls return at
// once. The bias must be known before codeBase can be placed. The two trap tables are built here,
// under the lock, rather than later inside an allocation or a free.
void PrepareLocked(CheckerUnit& unit) {
    if (unit.state != TCheckerState::NotPrepared) return;
    dl_iterate_phdr(&FirstFileBias, &unit.loadBias);
    unit.debugInfo.Read(ProgramFileName());
    unit.codeBase = unit.loadBias + unit.debugInfo.CodeStart();
    ReleasedInstanceTable();
    FreedInterfaceTable();
    unit.state = TCheckerState::Prepared;
}

QString Demangled(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc. When the name is not mangled, status is
    // nonzero and the raw name is shown. free(nullptr) does nothing.
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QString text = QString::fromUtf8(status == 0 && readable ? readable : name);
    std::free(readable);
    return text;
}

// Debug information uses file addresses, so the load bias is subtracted first. For example, with a
// bias of 0x555555554000, the address 0x555555556123 is looked up as 0x2123. Addresses at or below
// the code section's start get no lookup.
QString DescribeLocked(CheckerUnit& unit, const void* address) {
    const auto absolute = reinterpret_cast<std::uintptr_t>(address);
    QString text;
    if (absolute > unit.codeBase) {
        const std::uint64_t relative = absolute - unit.loadBias;
        const TRoutineDebugInfos* routine = unit.debugInfo.FindRoutine(relative);
        const QString routineText = routine
                                        ? QStringLiteral(" Routine ") + Demangled(routine->Name.toUtf8().constData())
                                        : QStringLiteral("(no debug info)");
        // Without a unit only the routine text is given. Without a routine, that text is "(no
        // debug info)" with no leading space.
        if (const TUnitDebugInfos* source = unit.debugInfo.FindUnit(relative)) {
            const int line = TDebugInfo::FindLine(*source, relative);
            text = QStringLiteral("Module ") + source->Name + routineText +
                   (line > 0 ? QStringLiteral(" Line ") + QString::number(line) : QString());
        } else {
            text = routineText;
        }
    } else {
        text = QStringLiteral("(no debug info)");
    }
    // The address is padded to two hex digits per pointer byte (16 on a 64-bit build), upper case,
    // and is always the absolute address.
    return text + QStringLiteral(" Find error: ") +
           QStringLiteral("%1").arg(absolute, int(sizeof(void*) * 2), 16, QLatin1Char('0')).toUpper();
}

// For a debugger stopping on every exception: each one shows where the block came from.
template <class E>
void RaiseAndCatch(const QString& message) {
    // Caught at once, so the program carries on; only a debugger set to stop on every throw
    // notices it.
    try {
        throw E(message);
    } catch (const E&) {
    }
}

// A freed block raises a marker only when it was damaged. Each allocated block raises one leak
// marker, then, if enabled, one unwinding marker per further stack level, up to the first empty
// level.
void RaiseDebuggerMarkers(const std::vector<TBlockSnapshot>& blocks, const TLeakCheckSettings& settings) {
    for (const TBlockSnapshot& block : blocks) {
        const QString allocatedAt = DescribeAddress(hook::FirstOwnFrame(block.AllocStack));
        if (block.Freed) {
            if (block.Damaged)
                RaiseAndCatch<EFreedBlockDamaged>(QStringLiteral("Destroyed block damaged - Block allocated at ") +
                                                  allocatedAt + QStringLiteral(" - destroyed at ") +
                                                  DescribeAddress(block.FreedAt));
            continue;
        }
        const QString name = block.Kind == bkInstance ? ClassName(block.Class)
                             : block.Kind == bkGetMem ? QStringLiteral("User")
                                                      : QStringLiteral("Realloc");
        RaiseAndCatch<EMemoryLeak>(name + QStringLiteral(" allocated at ") + allocatedAt);
        if (!settings.StackUnwindingMarkers) continue;
        for (int level = 1; level < kCallStackDepth && block.AllocStack[level]; ++level)
            RaiseAndCatch<EStackUnwinding>(name + QStringLiteral(" unwinding level ") + QString::number(level));
    }
}

// An exception nothing caught: the stack still holds the frames that raised it.
void SevereExceptionHandler() {
    // Runs as the terminate handler. The whole text is built before the checker's mutex is taken,
    // because DescribeAddress takes that same mutex and std::mutex is not recursive.
    std::terminate_handler previous = nullptr;
    {
        hook::CheckerScope scope;
        TCallStack stack{};
        hook::Capture(stack, 1);  // from the runtime's frame that called this handler
        // Null when terminate was reached without an active exception.
        const std::type_info* type = abi::__cxa_current_exception_type();
        const QString text = QStringLiteral("\r\n********* Severe exception detected - ") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                             QStringLiteral(" *********\r\n") + kBanner + QStringLiteral("\r\nException code: ") +
                             (type ? Demangled(type->name()) : QStringLiteral("(none)")) +
                             QStringLiteral("\r\nException address: ") + DescribeAddress(hook::FirstOwnFrame(stack)) +
                             QStringLiteral("\r\n\r\nCall stack (oldest call at bottom):\r\n") +
                             FormatStack(stack, QString(), &DescribeAddress) + QString(65, QLatin1Char('*')) +
                             QStringLiteral("\r\n\r\n");
        CheckerUnit& unit = Unit();
        std::lock_guard lock(unit.mutex);
        const QByteArray bytes = text.toUtf8();
        // Falls back to stderr when the log could not be opened at install time.
        std::FILE* log = unit.severeLog ? unit.severeLog : stderr;
        std::fwrite(bytes.constData(), 1, bytes.size(), log);
        std::fflush(log);
        previous = unit.previousHandler;
    }
    // Called after the lock is released and the scope has ended. If the previous handler returns,
    // or there is none, the program still aborts.
    if (previous) previous();
    std::abort();
}

void InstallSevereExceptionHandler(CheckerUnit& unit, const QString& logFileName) {
    // Opened for appending in binary mode, so earlier entries stay and the CR LF line ends are
    // written unchanged.
    unit.severeLog = std::fopen(QFile::encodeName(logFileName).constData(), "ab");
    if (!unit.severeLog)
        std::fprintf(stderr, "The severe-exceptions log \"%s\" cannot be opened: entries go here.\n",
                     logFileName.toLocal8Bit().constData());
    // set_terminate returns the handler it replaces; RemoveSevereExceptionHandler puts that one
    // back.
    unit.previousHandler = std::set_terminate(&SevereExceptionHandler);
}

void RemoveSevereExceptionHandler(CheckerUnit& unit) {
    std::set_terminate(unit.previousHandler);
    unit.previousHandler = nullptr;
    if (unit.severeLog) std::fclose(unit.severeLog);
    unit.severeLog = nullptr;
}

// Program end, when the checker was started and is still active. Nothing may leave an exit handler.
void ReportAtProgramEnd() {
    // FinishLeakCheck may already have run, leaving the state Inactive; the report is then not
    // written twice.
    if (CheckerState() != TCheckerState::Active) return;
    try {
        FinishLeakCheck();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}

}  // namespace

void PrepareChecker() {
    hook::CheckerScope scope;
    CheckerUnit& unit = Unit();
    std::lock_guard lock(unit.mutex);
    PrepareLocked(unit);
}

// Prepares lazily, so addresses can be described before the checker has ever started.
QString DescribeAddress(const void* address) {
    hook::CheckerScope scope;
    CheckerUnit& unit = Unit();
    std::lock_guard lock(unit.mutex);
    PrepareLocked(unit);
    return DescribeLocked(unit, address);
}

// Kept out of line, and the barrier below prevents a tail call, so this frame really exists and
// skip + 1 skips it.
__attribute__((noinline)) void CaptureCallStack(TCallStack& stack, int skip) {
    hook::Capture(stack, skip + 1);
    asm volatile("" ::: "memory");  // keeps this frame, which the skip counts
}

QString FormatCallStack(const TCallStack& stack, const QString& prefix) {
    hook::CheckerScope scope;
    return FormatStack(stack, prefix, &DescribeAddress);
}

// The hook stops watching even when the state is not Active. Only the change from Active to
// Inactive removes the exception handler, so it is put back once.
void Deactivate() {
    hook::Stop();
    CheckerUnit& unit = Unit();
    std::lock_guard lock(unit.mutex);
    if (unit.state != TCheckerState::Active) return;
    unit.state = TCheckerState::Inactive;
    RemoveSevereExceptionHandler(unit);
}

namespace diagnostics {

TLeakCheckSettings& LeakCheckSettings() {
    // Made once and never destroyed, so the report at program end can still read it.
    static TLeakCheckSettings* settings = [] {
        hook::CheckerScope scope;
        auto* made = new TLeakCheckSettings;
        made->LogFileName = BesideProgram(QStringLiteral("_LeakCheck.log"));
        made->SevereExceptionsLogFileName = BesideProgram(QStringLiteral("_SevereExceptions.log"));
        return made;
    }();
    return *settings;
}

TCheckerState CheckerState() {
    CheckerUnit& unit = Unit();
    std::lock_guard lock(unit.mutex);
    return unit.state;
}

void StartLeakCheck() {
    hook::CheckerScope scope;
    CheckerUnit& unit = Unit();
    const TLeakCheckSettings& settings = LeakCheckSettings();
    // Made before the lock is taken.
    util::FileViewerSlot();  // made now, so that it outlives the report at program end
    std::lock_guard lock(unit.mutex);
    if (unit.state == TCheckerState::Active) return;
    PrepareLocked(unit);
    // Drops the freed-interface messages of an earlier run.
    unit.banner = kBanner;
    // Marked only when atexit succeeds, so a failed registration is tried again at the next start.
    if (!unit.endRegistered) unit.endRegistered = std::atexit(&ReportAtProgramEnd) == 0;
    InstallSevereExceptionHandler(unit, settings.SevereExceptionsLogFileName);
    // Called only after the handler is installed; the state becomes Active only after watching has
    // begun.
    hook::Start(settings.FillValue);
    unit.state = TCheckerState::Active;
}

void FinishLeakCheck() {
    hook::CheckerScope scope;
    if (CheckerState() != TCheckerState::Active) return;
    // Watching stops before the snapshot, so blocks allocated while the report is being built are
    // not listed.
    Deactivate();
    const TLeakCheckSettings& settings = LeakCheckSettings();
    const std::vector<TBlockSnapshot> blocks = hook::Snapshot();
    const QString report = FormatLeakReport(blocks, hook::TimeStamps(), BannerText(), settings, &DescribeAddress);
    bool leaks = false;
    // Any block still allocated counts as a leak; freed blocks, damaged or not, do not.
    for (const TBlockSnapshot& block : blocks) leaks = leaks || !block.Freed;
    try {
        WriteLeakLog(settings.LogFileName, report);
    } catch (...) {
        // The kept freed blocks are given back even when the log fails, then the error goes on to
        // the caller.
        hook::ReleaseFreedBlocks();
        throw;
    }
    // The desktop is reached through the application; at process exit it is gone and the log stays for reading.
    if (leaks && settings.ShowLogInNotepad && QCoreApplication::instance())
        util::CurrentFileViewer().Open(settings.LogFileName);
    // Raised after the log is written, so a debugger stopping on a marker finds the log complete.
    RaiseDebuggerMarkers(blocks, settings);
    hook::ReleaseFreedBlocks();
}

void AddTimeStamp(const QString& name) {
    hook::CheckerScope scope;
    hook::AddTimeStamp(name.toStdString());
}

QString ClassName(const std::type_info* type) {
    // Checked before the scope, since this case allocates nothing through the checker.
    if (!type) return QStringLiteral("(unknown class)");
    hook::CheckerScope scope;
    return Demangled(type->name());
}

void FreedInterfaceCalled(const void* caller) {
    hook::CheckerScope scope;
    // The message is built before the mutex is taken, because DescribeAddress takes the same
    // mutex.
    const QString message =
        QStringLiteral("An interface method was called on a FREED instance at ") + DescribeAddress(caller);
    {
        CheckerUnit& unit = Unit();
        std::lock_guard lock(unit.mutex);
        // Appended to the banner, so BannerText and the next log both carry it.
        unit.banner += QStringLiteral("\r\nException: ") + message + QStringLiteral("\r\n");
    }
    RaiseAndCatch<EInterfaceFreedInstance>(message);
}

QString BannerText() {
    hook::CheckerScope scope;
    CheckerUnit& unit = Unit();
    std::lock_guard lock(unit.mutex);
    return unit.banner;
}

}  // namespace diagnostics
