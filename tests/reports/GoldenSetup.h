// A report setup with every field set, and its text form byte for byte.
#pragma once

#include "reports/ReportSetup.h"

namespace reports_test {

// Sets each field written below, but leaves some keys in the text at their default values: the
// Sunday and Saturday filters, PrintDescription, ColWidths and DisplayAs24Hour.
inline void FillEverything(TReportSetup& s) {
    auto& d = s.DateSettings;
    d.DatesForReport = 3;
    d.DatesStart = 4;
    d.DatesStartOn = EncodeDate(2026, 3, 2);
    d.DatesEndOn = EncodeDate(2026, 3, 9);
    d.EndDateKind = "for";
    d.EndDateForUnit = "weeks";
    d.EndDateForValue = 2;
    // Times are written as date-times in 12-hour form, so 17:30 comes out as 5:30:00 PM.
    d.StartTime = EncodeTime(8, 0, 0, 0);
    d.EndTime = EncodeTime(17, 30, 0, 0);
    d.EndTimeKind = "to";
    d.EndTimeForValue = 3;
    d.EndTimeForUnit = "hours";
    d.AllDay = false;
    d.ToMidnight = true;
    s.PaperSetup.PaperName = "A4";
    s.PaperSetup.BinName = "Tray 1";
    // The orientation is written by name, as Landscape.
    s.PaperSetup.Orientation = poLandscape;
    s.PaperSetup.MarginTop = 0.75;
    s.PaperSetup.MarginBottom = 0.5;
    s.PaperSetup.MarginLeft = 1.25;
    s.PaperSetup.MarginRight = 1;
    // Fields in order: header font, header font size, print header, header text, print footer,
    // footer text. This matches the order of the HeaderFooter keys in the text.
    s.HeaderFooter = {"Arial", 9, true, "Left;Mid;&page", true, "&d"};
    s.ReportSelection = "day view";
    s.ResourcesSelection = "Resource";
    s.ResourcesValue = "Room 1";
    s.TitleBold = true;
    s.TitleJustify = "Center";
    s.TitleFont = "Arial";
    s.TitleFontSize = 14;
    s.TitleDateTimeFormat = "mmm d";
    s.Font = "Courier New";
    s.FontSize = 9;
    s.SortBy = "Time";
    s.BoldClient = true;
    s.OneClientPerPage = true;
    s.ColSizeType = 3;
    s.ColInches = 1.5;
    s.RowSizeType = 2;
    s.RowInches = 0.25;
    s.MinsPerRow = 15;
    s.StretchRows = true;
    // Unlike the other flags, this one is written as -1, not True.
    s.ClientDatasetFilter = true;
    // The filter holds a line break and text that looks like a key. The text form quotes it and
    // escapes the break as \r\n, so the separate DisplayAs24Hour key stays False.
    s.ClientFilter = "Anna\r\nDisplayAs24Hour=True";
    s.ClientFilterMatch = 3;
    s.DowFilter = true;
    // Sunday and Saturday are left unset, and the text writes them as False.
    s.DowFilterMon = s.DowFilterTue = s.DowFilterWed = s.DowFilterThr = s.DowFilterFri = true;
}

// Sections are written in this order, with lines ending in \r\n and a blank line between sections
// and none after the last. MarginRight is written as 1 with no decimals. DatesForDays is written
// although no field of that name is set above.
inline const char* const kGolden =
    "[Date]\r\nDatesForReport=3\r\nDatesStart=4\r\nDatesStartOn=3/2/2026\r\nDatesEndOn=3/9/2026\r\n"
    "EndDateKind=for\r\nEndDateForUnit=weeks\r\nEndDateForValue=2\r\nStartTime=12/30/1899 8:00:00 AM\r\n"
    "EndTime=12/30/1899 5:30:00 PM\r\nEndTimeKind=to\r\nEndTimeForValue=3\r\nEndTimeForUnit=hours\r\n"
    "AllDay=False\r\nToMidnight=True\r\nDatesForDays=14\r\n\r\n"
    "[Paper]\r\nPaperName=A4\r\nBinName=Tray 1\r\nOrientation=Landscape\r\nMarginTop=0.75\r\nMarginBottom=0.5\r\n"
    "MarginLeft=1.25\r\nMarginRight=1\r\n\r\n"
    "[HeaderFooter]\r\nHeaderFont=Arial\r\nHeaderFontSize=9\r\nPrintHeader=True\r\nHeader=Left;Mid;&page\r\n"
    "PrintFooter=True\r\nFooter=&d\r\n\r\n"
    "[PrintInfo]\r\nReportSelection=day view\r\nResourcesSelection=Resource\r\nResourcesValue=Room 1\r\n"
    "TitleBold=True\r\nTitleJustify=Center\r\nTitleFont=Arial\r\nTitleFontSize=14\r\nTitleDateTimeFormat=mmm d\r\n"
    "Font=Courier New\r\nFontSize=9\r\nSortBy=Time\r\nBoldClient=True\r\nPrintDescription=False\r\n"
    "PrintStartTime=False\r\nCompressDescription=False\r\nOneDayPerPage=False\r\nOneClientPerPage=True\r\n"
    "KeepDatesTogether=False\r\nShowEmptyDates=False\r\nColSizeType=3\r\nColWidths=\r\nColInches=1.5\r\n"
    "RowSizeType=2\r\nRowInches=0.25\r\nMinsPerRow=15\r\nStretchRows=True\r\nClientDatasetFilter=-1\r\n"
    "ClientFilter=\"Anna\\r\\nDisplayAs24Hour=True\"\r\nClientFilterMatch=3\r\nDisplayAs24Hour=False\r\n"
    "DowFilter=True\r\nDowFilterSun=False\r\nDowFilterMon=True\r\nDowFilterTue=True\r\nDowFilterWed=True\r\n"
    "DowFilterThr=True\r\nDowFilterFri=True\r\nDowFilterSat=False\r\n";

}  // namespace reports_test
