// The query printout's handlers: the set's tab stops and labels, the rows, the footer, and opening and closing
// the dataset around the job.
#include "admin/RvPrintQueryForm.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/print/BaseReport.h"
#include "reports/ReportTexts.h"

namespace {

constexpr double kQueryColumnGap = 0.25;

}  // namespace

TRvPrintQueryForm::TRvPrintQueryForm() {
    RvSystem.OnBeforePrint = [this](TBaseReport& report) { RvSystemBeforePrint(report); };
    RvSystem.OnPrintHeader = [this](TBaseReport& report) { RvSystemPrintHeader(report); };
    RvSystem.OnPrintPage = [this](TBaseReport& report) { return RvSystemPrintPage(report); };
    RvSystem.OnPrintFooter = [this](TBaseReport& report) { RvSystemPrintFooter(report); };
    RvSystem.OnAfterPrint = [this](TBaseReport& report) { RvSystemAfterPrint(report); };
}

TRvPrintQueryForm::~TRvPrintQueryForm() = default;

void TRvPrintQueryForm::RvSystemBeforePrint(TBaseReport& report) {
    report.SetOrientation(Orientation);
    report.MarginTop = MarginTop;
    report.MarginBottom = MarginBottom;
    report.MarginLeft = MarginLeft;
    report.MarginRight = MarginRight;
    OpenedDataSet = !DataSet->Active();
    if (OpenedDataSet) DataSet->Open();
    FirstColumn = LastColumn = 0;
    nextColumn_ = 0;
    FooterPen = TPen{clBlack, 1, psSolid};
    // Pages that go to the printer as they are made need the count their footers name before the first one
    // ends: else every page waits for the end of the job. A sequenced result knows its rows without reading
    // them again.
    countSets_ = PrintFooter && report.HandsPagesOver() && !report.TotalPages() && DataSet->IsSequenced() &&
                 DataSet->FieldCount() > 0;
    setCount_ = 0;
}

void TRvPrintQueryForm::RvSystemPrintHeader(TBaseReport& report) {
    report.SetFont(QStringLiteral("Arial"), 12);
    report.SetBold(true);
    report.SetBrushClear();
    if (DataSet->RecNo() <= 1) {
        report.ClearTabs();
        report.Home();
        const double right = report.PageWidth() - report.MarginRight;
        // The job's first set: the sets that follow it split alike, so their number is known now.
        if (countSets_) {
            countSets_ = false;
            for (int first = 0; first < DataSet->FieldCount(); ++setCount_)
                first = SplitSet(report, first, right, nullptr) + 1;
        }
        FirstColumn = nextColumn_;
        LastColumn = SplitSet(report, FirstColumn, right, &cutWidth_);
        nextColumn_ = LastColumn + 1;
    }
    report.Home();
    for (int index = FirstColumn; index <= LastColumn; ++index) {
        const TField* field = DataSet->Fields()[index];
        report.PrintTab(SetText(report, field->DisplayLabel().leftJustified(field->DisplayWidth())));
    }
    report.NewLine();
    report.SetBold(false);
}

bool TRvPrintQueryForm::RvSystemPrintPage(TBaseReport& report) {
    report.SetFont(QStringLiteral("Arial"), 10);
    report.SetBold(false);
    if (setCount_ > 0) {
        report.SetTotalPages(setCount_ * PagesPerSet(report));
        setCount_ = 0;
    }
    while (!DataSet->Eof()) {
        for (int index = FirstColumn; index <= LastColumn; ++index)
            report.PrintTab(SetText(report, DataSet->Fields()[index]->DisplayText()));
        report.NewLine();
        DataSet->Next();
        if (DataSet->Eof()) break;
        if (report.LinesLeft() <= 1) return true;
    }
    if (LastColumn >= DataSet->FieldCount() - 1) return false;
    DataSet->First();
    return true;
}

void TRvPrintQueryForm::RvSystemPrintFooter(TBaseReport& report) {
    if (!PrintFooter) return;
    report.SetFont(QStringLiteral("Arial"), 10);
    report.SetBold(false);
    const double y = report.PageHeight() - report.MarginBottom;
    report.YPos = y;
    report.PrintLeft(QStringLiteral("Page ") + QString::number(report.CurrentPage()) + QStringLiteral(" of ") +
                         TBaseReport::TotalPagesText(),
                     report.MarginLeft);
    report.Pen = *FooterPen;
    report.MoveTo(report.MarginLeft, y - report.LineHeight());
    report.LineTo(report.PageWidth() - report.MarginRight, y - report.LineHeight());
}

void TRvPrintQueryForm::RvSystemAfterPrint(TBaseReport&) {
    if (OpenedDataSet) DataSet->Close();
    OpenedDataSet = false;
    FooterPen.reset();
}

int TRvPrintQueryForm::SplitSet(TBaseReport& report, int first, double right, double* cutWidth) const {
    if (cutWidth) *cutWidth = 0;
    int last = first - 1;
    double pos = report.XPos;
    for (int index = first; index < DataSet->FieldCount(); ++index) {
        const TField* field = DataSet->Fields()[index];
        const double width = report.TextWidth(field->DisplayLabel().leftJustified(field->DisplayWidth()));
        if (pos + width > right) {
            // Alone in its set and cut to the page, or no set would ever take it.
            if (index == first) {
                if (cutWidth) {
                    *cutWidth = right - pos;
                    report.SetTab(pos, pjLeft, *cutWidth);
                }
                last = index;
            }
            break;
        }
        if (cutWidth) report.SetTab(pos, pjLeft, width);
        last = index;
        pos += width + kQueryColumnGap;
    }
    return last;
}

int TRvPrintQueryForm::PagesPerSet(TBaseReport& report) const {
    const int rows = DataSet->RecordCount();
    if (rows <= 0) return 1;
    // The rows a page holds: a page ends after the row that leaves a line or less, as the rows are printed.
    const double top = report.YPos;
    int perPage = 0;
    do {
        report.YPos += report.LineHeight();
        ++perPage;
    } while (report.LinesLeft() > 1);
    report.YPos = top;
    return (rows + perPage - 1) / perPage;
}

QString TRvPrintQueryForm::SetText(const TBaseReport& report, const QString& text) const {
    return cutWidth_ > 0 ? CutToWidth(report, text, cutWidth_) : text;
}
