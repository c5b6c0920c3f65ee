// The leak checker: once started it watches every memory block and object of the process and, when it is
// finished (at the latest at program end), writes the log of blocks still allocated, in chronological order, and
// of freed blocks written to after they were freed. The program itself never starts it.
#pragma once

#include "diagnostics/LeakHook.h"
#include "platform/rtl/Exceptions.h"

#include <QString>
#include <typeinfo>

TAVORIN_DECLARE_EXCEPTION(EMemoryLeak, Exception)
TAVORIN_DECLARE_EXCEPTION(EStackUnwinding, EMemoryLeak)
TAVORIN_DECLARE_EXCEPTION(EBadInstance, Exception)
TAVORIN_DECLARE_EXCEPTION(EFreedBlockDamaged, Exception)
TAVORIN_DECLARE_EXCEPTION(EInterfaceFreedInstance, Exception)

// Once: finds the program's code, reads its debug information and builds the trap tables.
void PrepareChecker();

// "Module <unit> Routine <name> Line <n>", or less where the debug information has less, then " Find error: "
// and the address in hexadecimal.
QString DescribeAddress(const void* address);

// The return addresses of the caller's callers, after skipping `skip` frames.
void CaptureCallStack(diagnostics::TCallStack& stack, int skip);

// One line per entry: prefix + "call stack - " + index + " : " + the address text + CR LF.
QString FormatCallStack(const diagnostics::TCallStack& stack, const QString& prefix);

// Stops watching; blocks watched so far are still told apart when freed.
void Deactivate();

namespace diagnostics {

// The checker's settings; change them before starting.
struct TLeakCheckSettings {
    QString LogFileName;  // beside the program: its path with the extension replaced by "_LeakCheck.log"
    QString SevereExceptionsLogFileName;  // beside it too, "_SevereExceptions.log"; added to, never replaced
    bool ShowLogInNotepad = true;         // the log is opened in the desktop's text viewer when there are leaks
    unsigned char FillValue = 0;          // written over freed blocks
    bool ReportInstances = true;
    bool ReportGetMem = true;
    bool ReportReallocMem = true;
    int MaxLeak = 1000;  // the most distinct leaks and damaged blocks listed
    bool StackUnwindingMarkers = false;
};
TLeakCheckSettings& LeakCheckSettings();

enum class TCheckerState { NotPrepared, Prepared, Active, Inactive };
TCheckerState CheckerState();

// The start operation: prepares, installs the watching memory manager and the handler of exceptions nothing
// caught (which adds an entry to the severe-exceptions log before the previous handler ends the program), and
// arranges the report at program end. Does nothing while active.
void StartLeakCheck();

// What program end does when the checker is active: deactivates, puts back the previous exception handler,
// writes the log (opening it when there are leaks), raises the debugger markers and gives the kept freed blocks
// back. Raises EInOutError, with the log name and the reason, when the log cannot be written.
void FinishLeakCheck();

// Marks the chronological report: blocks allocated from now on are listed after this stamp.
void AddTimeStamp(const QString& name);

// The readable name of a class ("(unknown class)" for none).
QString ClassName(const std::type_info* type);

// An interface call reached a freed instance: noted in the log's banner and raised for a debugger.
void FreedInterfaceCalled(const void* caller);

// The text the log starts with: the banner and any freed-interface messages.
QString BannerText();

}  // namespace diagnostics
