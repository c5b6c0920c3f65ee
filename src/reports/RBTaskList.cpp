// The task list layout.
#include "reports/RBTaskList.h"

#include "data/bookings/TaskVocabulary.h"
#include "platform/rtl/ScreenService.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppDBPipe.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppPrnDev.h"

namespace {

constexpr quint32 kTaskSilver = 0xC0C0C0;
constexpr quint32 kTaskGrey = 0x808080;
constexpr float kTaskTextTop = 0.02f;
constexpr float kTaskTextHeight = 0.17f;
constexpr float kHeaderHeight = 0.25f;

}  // namespace

TRBTaskListForm::TRBTaskListForm() : pages_(new TppPageRequest) {
    reportengine::LoadingScope scope;
    Build();
}

TRBTaskListForm::~TRBTaskListForm() { DBPipeline->SetDataSource(nullptr); }

void TRBTaskListForm::Build() {
    DataSource.SetDataSet(&ADOQuery);
    DBPipeline = new TppDBPipeline(form_.get());
    DBPipeline->SetName(QStringLiteral("DBPipeline"));
    DBPipeline->SetUserName(QStringLiteral("DBPipeline"));
    DBPipeline->SetDataSource(&DataSource);
    Report->SetDataPipeline(DBPipeline);
    Report->SetShowPrintDialog(false);
    Report->BeforePrint = [this](reportengine::EngineObject*) { ReportBeforePrint(); };

    SetBandHeight(HeaderBand, kHeaderHeight);
    ColumnHeaderBorder = AddShape(HeaderBand, QStringLiteral("ColumnHeaderBorder"), kTaskSilver);
    ColumnHeaderBorder->SetBoundsInUnits(0, 0.3f, 8, 0.2f);
    PageTitleLabel = AddLabel(HeaderBand, QStringLiteral("PageTitleLabel"), QStringLiteral("Tasks"), taCenter);
    PageTitleLabel->Font()->SetSize(12);
    PageTitleLabel->Font()->SetStyle(quint8(reportengine::fontstyle::fsBold));
    PageTitleLabel->SetBoundsInUnits(0, 0, 8, 0.2f);

    DetailBand = new TppDetailBand(form_.get());
    DetailBand->SetName(QStringLiteral("DetailBand"));
    DetailBand->SetReport(Report);
    SetBandHeight(DetailBand, 0.21f);
    DetailBand->SetPrintHeight(phDynamic);
    DetailBand->BeforePrint = [this](reportengine::EngineObject*) { DetailBandBeforePrint(); };

    const struct {
        const char* heading;
        const char* name;
        const char* field;
        float left;
        float width;
        TppDBText** text;
    } columns[] = {
        {"Start", "StartDateText", "StartDate", 0.05f, 1.1f, &StartDateText},
        {"Due", "DueDateText", "DueDate", 1.2f, 1.1f, &DueDateText},
        {"Priority", "PriorityText", "Priority", 2.35f, 0.8f, &PriorityText},
        {"Subject", "SubjectText", "Subject", 3.2f, 2.9f, &SubjectText},
        {"Assignee", "AssigneeText", "Assignee", 6.15f, 1.8f, &AssigneeText},
    };
    for (const auto& c : columns) {
        TppLabel* heading =
            AddLabel(HeaderBand, QLatin1String(c.heading) + QStringLiteral("Label"), QLatin1String(c.heading));
        heading->SetTransparent(true);
        heading->SetBoundsInUnits(c.left, 0.32f, c.width, kTaskTextHeight);
        *c.text = AddDBText(DetailBand, QLatin1String(c.name), QLatin1String(c.field));
        (*c.text)->SetDataPipeline(DBPipeline);
        (*c.text)->SetBoundsInUnits(c.left, kTaskTextTop, c.width, kTaskTextHeight);
    }
    StartDateText->SetDisplayFormat(QStringLiteral("mmm d yyyy"));
    DueDateText->SetDisplayFormat(QStringLiteral("mmm d yyyy"));
    PriorityText->OnGetText = [](reportengine::EngineObject*, QString& text) {
        bool number = false;
        const int priority = text.trimmed().toInt(&number);
        text = number ? TaskPriorityName(priority) : QString();
    };

    // Made after the texts, so that each text has told its line how wide it printed.
    AddStrikeThrough(0, StartDateText);
    AddStrikeThrough(1, DueDateText);
    AddStrikeThrough(2, PriorityText);
    AddStrikeThrough(3, AssigneeText);
    AddStrikeThrough(4, SubjectText);
}

void TRBTaskListForm::AddStrikeThrough(size_t index, TppDBText* text) {
    auto* line = new TppLine(form_.get());
    line->SetName(QStringLiteral("StrikeLine%1").arg(index + 1));
    line->SetUserName(line->Name());
    line->SetBand(DetailBand);
    line->SetPosition(lpTop);
    TppDrawPen pen = line->Pen();
    pen.Color = kTaskGrey;
    line->SetPen(pen);
    line->SetBoundsInUnits(text->Left(), text->Top() + text->Height() / 2, text->Width(), 0.02f);
    Lines[index] = line;
    text->OnPrint = [this, text, line](reportengine::EngineObject*) {
        // Only a completed task's line prints; measuring every other task's text cost a quarter of the list.
        if (!line->Visible()) return;
        const TppFont& font = *text->Font();
        const QString shown = text->GetText();
        // Nothing to strike through: even the narrowest line would leave a mark.
        if (shown.isEmpty()) {
            line->SetVisible(false);
            return;
        }
        const QString key = font.Name() + QLatin1Char('\n') + QString::number(font.Size()) + QLatin1Char('\n') + shown;
        auto width = strikeWidths_.constFind(key);
        if (width == strikeWidths_.constEnd())
            width = strikeWidths_.insert(key, std::max(1, TextWidth(font.Name(), font.Size(), shown)));
        line->SetspWidth(*width);
    };
}

void TRBTaskListForm::SetPrintChoices(const TppPrinterSetup& choices, const TppPageRequest& pages) {
    Report->PrinterSetup()->SetCopies(choices.Copies());
    Report->PrinterSetup()->SetCollation(choices.Collation());
    pages_->Assign(const_cast<TppPageRequest*>(&pages));
    // Without the engine's print dialog the job takes its pages from no one: they are handed to it here.
    Report->OnPrintDialogCreate = [this](reportengine::EngineObject*) {
        if (Report->PrinterDevice()) Report->PrinterDevice()->AssignPageRequest(*pages_);
    };
}

void TRBTaskListForm::PrintReport() { PrintPagesAsMade(); }

void TRBTaskListForm::ReportBeforePrint() {
    strikeWidths_.clear();
    rtl::CurrentScreenService().SetCursor(crDefault);
    const auto width = static_cast<float>(PrintableWidth());
    PageTitleLabel->SetspHeight(TextHeight(PageTitleLabel->Font()->Name(), PageTitleLabel->Font()->Size()));
    // Grown from the design height each run, so a layout printed again (from its preview) keeps its rows per
    // page; set once, as shrinking the band first would move the column headings up into it.
    HeaderBand->SetHeight(kHeaderHeight + PageTitleLabel->Top() + 1.5f * PageTitleLabel->Height());
    PageTitleLabel->SetWidth(width);
    ColumnHeaderBorder->SetWidth(width);
}

void TRBTaskListForm::DetailBandBeforePrint() {
    // A task deleted by someone else since the list was read comes as a row without values: left out, as the
    // other lists leave out the rows that went, rather than printed blank.
    const bool gone = DBPipeline->GetFieldIsNull(QStringLiteral("TaskId"));
    DetailBand->SetVisible(!gone);
    if (gone) return;
    const bool completed = DBPipeline->GetFieldValue(QStringLiteral("PercentCompleted")).toInt() == 100;
    for (TppLine* line : Lines) line->SetVisible(completed);
}
