// TRvPrintQueryForm: a query result printed on the second print engine in column sets, each set over all rows
// from a new page, with a counted page footer.
#pragma once

#include "platform/print/RvSystem.h"
#include "platform/printcatalog/PrinterOrientation.h"
#include "platform/ui/Canvas.h"

#include <optional>

class TBaseReport;
class TDataSet;

class TRvPrintQueryForm {
public:
    TRvPrintQueryForm();
    ~TRvPrintQueryForm();
    TRvPrintQueryForm(const TRvPrintQueryForm&) = delete;
    TRvPrintQueryForm& operator=(const TRvPrintQueryForm&) = delete;

    TRvSystem RvSystem;
    TDataSet* DataSet = nullptr;
    bool PrintFooter = false;
    TPrinterOrientation Orientation = poPortrait;
    double MarginTop = 0.5;
    double MarginBottom = 0.5;
    double MarginLeft = 0.5;
    double MarginRight = 0.5;
    // The fields of the set being printed.
    int FirstColumn = 0;
    int LastColumn = 0;

    void RvSystemBeforePrint(TBaseReport& report);
    void RvSystemPrintHeader(TBaseReport& report);
    // True while pages follow.
    bool RvSystemPrintPage(TBaseReport& report);
    void RvSystemPrintFooter(TBaseReport& report);
    void RvSystemAfterPrint(TBaseReport& report);

private:
    // Texts of the set, cut to their stops when the set is one field wider than the page.
    QString SetText(const TBaseReport& report, const QString& text) const;
    // The last field of the set that begins with field first at the line's start, fields of stops wider
    // than right left to the next set (one cut to the page when it is the first). With cutWidth, the set's tab
    // stops are set and cutWidth is the cut field's room, 0 when none is cut.
    int SplitSet(TBaseReport& report, int first, double right, double* cutWidth) const;
    // The pages each set takes: the result's rows over the rows a page holds, one for no rows.
    int PagesPerSet(TBaseReport& report) const;

    bool OpenedDataSet = false;
    std::optional<TPen> FooterPen;
    int nextColumn_ = 0;
    // The room of a field too wide for the page, which then prints alone and cut; 0 otherwise.
    double cutWidth_ = 0;
    // The job gives its page count first: its sets are counted at its first header (then setCount_) and the
    // rows a page holds at its first rows.
    bool countSets_ = false;
    int setCount_ = 0;
};
