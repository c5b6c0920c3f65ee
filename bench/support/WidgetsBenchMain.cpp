// The main of the benchmarks that make windows: an offscreen application and US English format settings.
#include "platform/rtl/FormatSettings.h"

#include <benchmark/benchmark.h>
#include <QApplication>

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform warns at every raise of a window, which a window's show does: writing the warning
// costs more than some of what is measured, and a real screen has no such cost.
void WithoutRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support raise()")) return;
    qtHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    qtHandler = qInstallMessageHandler(WithoutRaiseWarnings);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    rtl::UseUsEnglishFormatSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
