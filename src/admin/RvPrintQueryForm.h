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

    bool OpenedDataSet = false;
    std::optional<TPen> FooterPen;
    int nextColumn_ = 0;
    // The room of a field too wide for the page, which then prints alone and cut; 0 otherwise.
    double cutWidth_ = 0;
};
