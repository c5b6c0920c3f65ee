// The small text helpers the report setups and layouts share.
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "platform/rtl/DateUtils.h"

class TBaseReport;
class TReportSetup;
class TCanvas;

// The title alone, or title + " - " + second.
QString FormatDocumentName(const QString& title, const QString& second);
// Start-date codes: 0 "Today" ... 9 "Next Sat"; empty and -1 for anything else.
QString DateStartName(int code);
int DateStartCode(const QString& name);
QString IntArrayToText(const QList<int>& list);
bool DayOfWeekIncluded(const TReportSetup& setup, TDateTime date);

// What the header and footer codes ask of the report being printed.
class IReportPageInfo {
public:
    virtual ~IReportPageInfo() = default;
    virtual QString PageNoText() const = 0;
    virtual QString PageCountText() const = 0;
};

void SplitReportHeaderFooter(const IReportPageInfo& report, const QString& text, QString& left, QString& centre,
                             QString& right);
QString ExpandReportHeaderFooterCodes(const IReportPageInfo& report, const QString& text);
// The text shortened with "..." or " ..." to fit the width in the canvas's font at the size.
QString FitTextToWidth(TCanvas& canvas, const QString& text, int width, int fontSize);
// The same, measured by textWidth.
QString FitTextToWidth(const QString& text, int width, const std::function<int(const QString&)>& textWidth);
// The longest beginning of the text whose width in the surface's font does not pass the room (inches).
QString CutToWidth(const TBaseReport& report, const QString& text, double room);
// The same, measured by width (inches).
QString CutToWidth(const QString& text, double room, const std::function<double(const QString&)>& width);
