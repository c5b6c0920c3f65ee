// The utilization layout.
#include "reports/RBUtilization.h"

#include "data/bookings/ResourceList.h"
#include "data/module/DatabaseSettings.h"
#include "platform/db/ADODataSet.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScreenService.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reports/LayoutQueries.h"
#include "reports/ReportSetup.h"

#include <cmath>

namespace {

constexpr float kDateTimeTop = 18521 / 25400.0f;
constexpr float kHeadingsTop = 27252 / 25400.0f;
// The height of the heading labels and figure texts, and the smallest height of the detail band.
constexpr float kFigureHeight = 0.2f;

}  // namespace

TRBUtilizationForm::TRBUtilizationForm(TADOConnection& connection, const TDatabaseSettings* settings)
    : connection_(connection), settings_(settings) {
    reportengine::LoadingScope scope;
    // The components are built inside the loading scope.
    Build();
}

void TRBUtilizationForm::Build() {
    // All seven fields are strings, because FieldValue formats each figure itself.
    const std::pair<const char*, TppDataType> fields[] = {
        {"ResourceName", dtString}, {"TheDateTime", dtString}, {"Count", dtString},        {"Hours", dtString},
        {"Percent", dtString},      {"UniqueCount", dtString}, {"UniquePercent", dtString}};
    for (const auto& [field, type] : fields) Pipeline->DefineField(QLatin1String(field), type, 0);
    Pipeline->OnGetFieldValue = [this](const QString& field) { return FieldValue(field); };

    PageTitleLabel = AddLabel(HeaderBand, QStringLiteral("PageTitleLabel"), {}, taCenter);
    PageTitleLabel->OnPrint = [this](reportengine::EngineObject*) { PageTitleLabelPrint(); };
    DateTimeText = AddDBText(HeaderBand, QStringLiteral("DateTimeText"), QStringLiteral("TheDateTime"));
    const std::pair<TppLabel**, const char*> headings[] = {{&ResourceNameLabel, "Resource"},
                                                           {&CountLabel, "Bookings"},
                                                           {&UniqueCountLabel, "Unique"},
                                                           {&HoursLabel, "Hours"},
                                                           {&PercentLabel, "Percent"}};
    const char* names[] = {"ResourceNameLabel", "CountLabel", "UniqueCountLabel", "HoursLabel", "PercentLabel"};
    for (size_t i = 0; i < std::size(headings); ++i) {
        // The resource heading is left-justified and the four figure headings are right-justified,
        // matching their columns.
        TppLabel* label = AddLabel(HeaderBand, QLatin1String(names[i]), QLatin1String(headings[i].second),
                                   i == 0 ? taLeftJustify : taRightJustify);
        *headings[i].first = label;
    }

    DetailBand = new TppDetailBand(form_.get());
    DetailBand->SetName(QStringLiteral("DetailBand"));
    DetailBand->SetReport(Report);
    SetBandHeight(DetailBand, kFigureHeight);
    ResourceNameText = AddDBText(DetailBand, QStringLiteral("ResourceNameText"), QStringLiteral("ResourceName"));
    CountText = AddDBText(DetailBand, QStringLiteral("CountText"), QStringLiteral("Count"));
    UNiqueCountText = AddDBText(DetailBand, QStringLiteral("UNiqueCountText"), QStringLiteral("UniqueCount"));
    HoursText = AddDBText(DetailBand, QStringLiteral("HoursText"), QStringLiteral("Hours"));
    PercentText = AddDBText(DetailBand, QStringLiteral("PercentText"), QStringLiteral("Percent"));
    for (TppDBText* figure : {CountText, UNiqueCountText, HoursText, PercentText}) figure->SetAlignment(taRightJustify);
    Report->BeforePrint = [this](reportengine::EngineObject*) { ReportBeforePrint(); };
}

// Truncation drops the time of day, so the window's first date is a whole day.
void TRBUtilizationForm::SetStartDate(TDateTime date) { window_.FirstDate = std::trunc(date); }

void TRBUtilizationForm::SetEndDate(TDateTime date) { window_.LastDate = std::trunc(date); }

QString TRBUtilizationForm::BookingsSql() const {
    // An end time at midnight becomes kMinutesPerDay, so 00:00 means the end of the day (1440) and
    // not its start.
    const int endMinute = layout_sql::MinuteOfDay(window_.EndTime);
    QStringList sql;
    sql << QStringLiteral("select [Resources].ResourceName, [Bookings].*")
        << QStringLiteral("from [Resources], [Bookings]");
    layout_sql::AddResourceIdLines(sql, *resources_);
    sql << QStringLiteral("   and [Resources].ResourceId = [Bookings].ResourceId");
    layout_sql::AddDateWindowLines(sql, window_.FirstDate, window_.LastDate);
    layout_sql::AddStartRangeLine(sql, connection_, window_.FirstDate, window_.LastDate);
    layout_sql::AddTimeOfDayLines(sql, layout_sql::MinuteOfDay(window_.StartTime),
                                  endMinute == 0 ? layout_sql::kMinutesPerDay : endMinute);
    sql << layout_sql::DayListOrderBy(reportSetup_->SortBy);
    // The query's lines are joined with CRLF.
    return sql.join(QStringLiteral("\r\n"));
}

void TRBUtilizationForm::LoadStatistics() {
    list_.Clear();
    // The flag is false when there are no settings.
    window_.Treat1159AsMidnight = settings_ && settings_->GetBool(QStringLiteral("Treat1159AsMidnight"));
    list_.SetReportSetup(reportSetup_);
    list_.SetWindow(window_);
    // The list is cleared and given its window before this return, so a run without resources
    // prints no rows.
    if (!resources_ || resources_->GetCount() == 0) return;
    TADOQuery query;
    query.SetConnection(&connection_);
    // Parameter checking is turned off so the SQL text is not scanned for parameters.
    query.ParamCheck = false;
    query.SQL.SetText(BookingsSql());
    query.Open();
    // The field's display width, in characters, later sizes the resource column in letter widths.
    resourceNameWidth_ = query.FieldByName(QStringLiteral("ResourceName")).DisplayWidth();
    // Every resource gets a row before the bookings are read, so a resource without bookings still
    // prints, with zero figures.
    for (int i = 0; i < resources_->GetCount(); ++i) {
        const TResourceItem& resource = *resources_->GetItem(i);
        list_.Add(resource.ResourceId, resource.ResourceName);
    }
    TField& resourceId = query.FieldByName(QStringLiteral("ResourceId"));
    TField& client = query.FieldByName(QStringLiteral("Client"));
    TField& start = query.FieldByName(QStringLiteral("BookingStart"));
    TField& end = query.FieldByName(QStringLiteral("BookingEnd"));
    // A booking whose resource is not in the list is skipped.
    for (; !query.Eof(); query.Next())
        if (TResourceStatistics* statistics = list_.Find(static_cast<int>(resourceId.AsInteger())))
            statistics->AddBooking(client.AsString(), start.AsDateTime(), end.AsDateTime());
    query.Close();
}

const TResourceStatistics* TRBUtilizationForm::Current() const {
    const int index = Pipeline->RecordIndex() - Pipeline->InitialIndex;
    // A record outside the list gives null, and FieldValue then returns an empty text.
    return index >= 0 && index < list_.Count() ? &list_.Items(index) : nullptr;
}

QString TRBUtilizationForm::WindowText(const TResourceStatistics& statistics) const {
    const TReportSetup& setup = *reportSetup_;
    const QString dateFormat = QStringLiteral("mmm d yyyy");
    QString text = FormatDateTime(dateFormat, window_.FirstDate);
    // A window of one day shows a single date, and a longer one shows "from to".
    if (window_.LastDay() != window_.FirstDate)
        text += QStringLiteral(" to ") + FormatDateTime(dateFormat, window_.LastDay());
    // An end at minute 0 reads "24:00" in 24-hour mode and "midnight" otherwise.
    const QString end = layout_sql::MinuteOfDay(window_.EndTime) != 0 ? FormatDateTime(TimeFormat(), window_.EndTime)
                        : setup.DisplayAs24Hour                       ? QStringLiteral("24:00")
                                                                      : QStringLiteral("midnight");
    text +=
        QStringLiteral(" between ") + FormatDateTime(TimeFormat(), window_.StartTime) + QStringLiteral(" and ") + end;
    if (setup.DowFilter) text += QStringLiteral(" Days \"") + setup.DayOfWeekFilterText() + QLatin1Char('"');
    return text + QStringLiteral(" (") + Format(QStringLiteral("%0.1f"), {statistics.AvailableHours()}) +
           QStringLiteral(" hours)");
}

QVariant TRBUtilizationForm::FieldValue(const QString& fieldName) const {
    const TResourceStatistics* statistics = Current();
    if (!statistics) return QString();
    // Field names are compared in lower case, so the engine's spelling of a name doesn't matter.
    const QString name = fieldName.toLower();
    if (name == QLatin1String("resourcename")) return statistics->ResourceName;
    if (name == QLatin1String("count")) return QString::number(statistics->Count());
    if (name == QLatin1String("uniquecount")) return QString::number(statistics->UniqueClients());
    if (name == QLatin1String("hours")) return Format(QStringLiteral("%0.1f"), {statistics->BookedHours()});
    if (name == QLatin1String("percent"))
        return QString(QString::number(std::nearbyint(statistics->Fraction() * 100.0), 'f', 0) + QLatin1Char('%'));
    if (name == QLatin1String("thedatetime")) return WindowText(*statistics);
    return QString();
}

void TRBUtilizationForm::ReportBeforePrint() {
    const TReportSetup& setup = *reportSetup_;
    // Every run counts its records here, whichever way it was started: the pipeline's own count runs on for
    // millions of empty lines.
    Pipeline->InitialIndex = 1;
    Pipeline->RecordCount = RecordCount();
    ApplyHeaderFooterGeometry(true);
    // The design's header holds the window line and the headings below the title.
    ApplyListTitleGeometry(*PageTitleLabel, kHeadingsTop + kFigureHeight);

    // The width of "A" in the body font is the unit for the columns. Each figure column is eight
    // letters wide.
    const int letter = TextWidth(setup.Font, setup.FontSize, QStringLiteral("A"));
    const int printable = qRound(PrintableWidth() * rtl::CurrentScreenService().PixelsPerInch());
    const int figure = 8 * letter;
    int resource = letter * resourceNameWidth_;
    // The resource column is capped so that the four figure columns still fit. With a letter of 7
    // pixels and 120 characters it would be 840 pixels, and against 720 printable pixels and 4 ×
    // 56 of figures it is cut to 496.
    if (resource + 4 * figure > printable) resource = printable - 4 * figure;
    const std::pair<TppLabel*, TppDBText*> columns[] = {{ResourceNameLabel, ResourceNameText},
                                                        {CountLabel, CountText},
                                                        {UniqueCountLabel, UNiqueCountText},
                                                        {HoursLabel, HoursText},
                                                        {PercentLabel, PercentText}};
    int left = 0;
    for (const auto& [label, text] : columns) {
        const int width = label == ResourceNameLabel ? resource : figure;
        label->SetspLeft(left);
        label->SetspWidth(std::max(1, width));
        label->SetTop(kHeadingsTop);
        label->SetHeight(kFigureHeight);
        left += width;
        ApplyBodyFont(*label);
        label->Font()->SetStyle(quint8(reportengine::fontstyle::fsUnderline));
        ApplyBodyFont(*text);
        text->SetspLeft(label->spLeft());
        const bool narrower = text == CountText || text == UNiqueCountText || text == PercentText;
        // The count, unique and percent texts end half the font size short of their heading's
        // right edge. The hours text is not narrowed.
        text->SetspWidth(std::max(1, label->spWidth() - (narrower ? setup.FontSize / 2 : 0)));
        text->SetspTop(0);
        // The resource name's height is set after the loop, from the row size setting.
        if (text != ResourceNameText) text->SetHeight(kFigureHeight);
    }
    if (setup.RowSizeType == 3) ResourceNameText->SetHeight(static_cast<float>(setup.RowInches));
    else ResourceNameText->SetspHeight(TextHeight(setup.Font, setup.FontSize));
    // The detail band is never shorter than the figure row.
    DetailBand->SetHeight(std::max(ResourceNameText->Height(), kFigureHeight));
    ApplyBodyFont(*DateTimeText);
    DateTimeText->Font()->SetStyle(quint8(reportengine::fontstyle::fsBold));
    DateTimeText->SetLeft(0);
    DateTimeText->SetTop(kDateTimeTop);
    DateTimeText->SetspHeight(TextHeight(setup.Font, setup.FontSize));
    // The window line spans the whole printable width.
    DateTimeText->SetspWidth(printable);
}

void TRBUtilizationForm::PageTitleLabelPrint() {
    // The caption is made when the label prints, from the setup's current resource selection.
    PageTitleLabel->SetCaption(QStringLiteral("Resource Utilization for ") + reportSetup_->ResourceSelectionText());
}
