// TppBand.
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppVar.h"

#include <algorithm>
#include <any>
#include <cmath>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::kVertical;

namespace {

// Versions (times 1000) below which an older band definition needs converting.
constexpr int kBandVersionPrintHandler = 1270;
constexpr int kBandVersionPixelHeight = 2097;
constexpr int kBandVersionBottomOffset = 3000;
constexpr int kBandVersionVariables = 3999;

// Returns -1 when the item is not in the list.
template <class T>
int IndexInList(const std::vector<T*>& list, const T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// The index is clamped to the list's range, so for example -3 inserts at the front and 99 appends.
template <class T>
void InsertIntoList(std::vector<T*>& list, int index, T* item) {
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}

}  // namespace

// The class description is built once, on the first call, and shared by every band.
const EngineClass& TppBand::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppBand"), &TppCacheable::StaticClass());
        // Height is streamed as "mmHeight"; the kinds publish the rest.
        reportengine::ClassBuilder<TppBand>(info)
            .Member(QStringLiteral("AfterGenerate"), &TppBand::AfterGenerate)
            .Member(QStringLiteral("AfterPrint"), &TppBand::AfterPrint)
            .Member(QStringLiteral("BeforeGenerate"), &TppBand::BeforeGenerate)
            .Member(QStringLiteral("BeforePrint"), &TppBand::BeforePrint)
            .Property(QStringLiteral("Height"), &TppBand::Height, &TppBand::SetHeight)
            .NotStored()
            .Property(QStringLiteral("Save"), &TppBand::Save, &TppBand::SetSave)
            .Default(0)
            .Property(QStringLiteral("Visible"), &TppBand::Visible, &TppBand::SetVisible)
            .Default(1);
        return info;
    }();
    return cls;
}

TppBand::TppBand(EngineComponent* owner) : TppCacheable(owner) {}

TppBand::~TppBand() = default;

// The loop only ends because each Free shrinks the list; it takes components from the back.
// Detaching from the report comes next, before the base class dismantles the band.
void TppBand::Dismantle() {
    // Each component leaves the list as it goes.
    while (!objects_.empty()) objects_.back()->Free();
    // The report must not keep a band that is gone.
    if (report_) report_->RemoveBand(this);
    report_ = nullptr;
    TppCacheable::Dismantle();
}

// The band leaves its old report before it joins the new one, so it is never listed by two
// reports. A band that joins a report adopts that report's units, and its components do too.
void TppBand::SetReport(reportengine::ReportLink* report) {
    if (report_) report_->RemoveBand(this);
    report_ = report;
    if (!report_) return;
    report_->AddBand(this);
    SetUnits(report_->ReportUnits());
}

// ---- components

int TppBand::IndexOfObject(const TppComponent* component) const { return IndexInList(objects_, component); }

// A null component is ignored.
void TppBand::AddObject(TppComponent* component) {
    if (!component) return;
    objects_.push_back(component);
    // A component from another owner is moved to the band's owner first. The save and calculation
    // lists then take it only if the component asks to join them.
    if (Owner() != component->Owner()) component->ChangeOwner(Owner());
    if (component->JoinsSaveList()) saves_.push_back(component);
    if (component->JoinsCalculationList()) variables_.push_back(component);
    // While the band is being read or loaded, the component gets no generated name and generation
    // is not reset.
    if (IsReadingOrLoading()) return;
    // Only an unnamed component in a band that has a report gets a user name, and the report's
    // object makes it.
    if (component->GetUserName().isEmpty() && report_) {
        QString name;
        report_->ReportObject()->CreateUserName(component, name);
        component->SetUserName(name);
    }
    ResetReportGeneration();
}

// A component that is not in the band is ignored, so it causes no reset.
void TppBand::RemoveObject(TppComponent* component) {
    if (IndexOfObject(component) < 0) return;
    std::erase(objects_, component);
    RemoveSave(component);
    RemoveVariable(component);
    ResetReportGeneration();
}

// A source index out of range does nothing, while the target is clamped. Because the erase happens
// before the insert, moving index 1 of 5 to 4 removes it first and then inserts it at position 4
// of the remaining 4, which places it last.
void TppBand::MoveObject(int from, int to) {
    const int count = GetObjectCount();
    if (from < 0 || from >= count) return;
    to = std::clamp(to, 0, count - 1);
    TppComponent* moved = objects_[static_cast<size_t>(from)];
    objects_.erase(objects_.begin() + from);
    objects_.insert(objects_.begin() + to, moved);
}

// Front means the last position in the list, and back means index 0.
void TppBand::BringToFront(TppComponent* component) {
    const int index = IndexOfObject(component);
    if (index < 0) return;
    MoveObject(index, GetObjectCount() - 1);
    ResetReportGeneration();
}

void TppBand::SendToBack(TppComponent* component) {
    const int index = IndexOfObject(component);
    if (index < 0) return;
    MoveObject(index, 0);
    ResetReportGeneration();
}

// The index reports where the component was found, or -1 when no component has that name.
TppComponent* TppBand::FindComponentByName(const QString& name, int& index) const {
    for (index = 0; index < GetObjectCount(); ++index)
        if (objects_[static_cast<size_t>(index)]->Name() == name) return objects_[static_cast<size_t>(index)];
    index = -1;
    return nullptr;
}

int TppBand::IndexOfVariable(const TppComponent* variable) const { return IndexInList(variables_, variable); }
void TppBand::InsertVariable(int index, TppComponent* variable) { InsertIntoList(variables_, index, variable); }
void TppBand::RemoveVariable(TppComponent* variable) { std::erase(variables_, variable); }
int TppBand::IndexOfSave(const TppComponent* text) const { return IndexInList(saves_, text); }
void TppBand::InsertSave(int index, TppComponent* text) { InsertIntoList(saves_, index, text); }
void TppBand::RemoveSave(TppComponent* text) { std::erase(saves_, text); }

// ---- geometry

float TppBand::ToUnits(qint32 value) const {
    // The printer's resolution is only passed for printer pixels; every other unit converts
    // without a device.
    return ConvertFromMMThousandths(value, units_, kVertical, units_ == utPrinterPixels ? GetPrinter() : nullptr);
}

qint32 TppBand::FromUnits(float value) const {
    return ConvertToMMThousandths(units_, kVertical, units_ == utPrinterPixels ? GetPrinter() : nullptr, value);
}

void TppBand::SetmmHeight(qint32 value) {
    // A non-positive height is refused while the band holds components and belongs to a report.
    // Otherwise it is stored as 0 at least.
    if (value <= 0 && !objects_.empty() && report_) return;
    // A static band may not be taller than the page's printable height. For example, with a
    // printable height of 250000 a value of 300000 is ignored and leaves the band as it was.
    if (report_ && value != mmHeight_ && printHeight_ == phStatic) {
        const qint32 printable = report_->ReportPageDef().GetPrintableHeight();
        if (printable > 0 && value > printable) return;
    }
    mmHeight_ = std::max(value, 0);
    // Components whose bottom passes the new height are moved up. With a height of 20000, a
    // component at top 15000 and height 10000 moves to top 10000, while one taller than the band,
    // such as height 25000, goes to top 0.
    for (TppComponent* component : objects_) {
        if (component->mmTop() + component->mmHeight() <= mmHeight_) continue;
        // Set in thousandths: a round trip through inches would leave the bottom past the band's edge.
        component->SetmmTop(component->mmHeight() > mmHeight_ ? 0 : mmHeight_ - component->mmHeight());
    }
    // The components are fitted to the band after the height has changed.
    WidthChanged();
    ResetReportGeneration();
}

float TppBand::Height() const { return ToUnits(mmHeight_); }

void TppBand::SetHeight(float value) {
    // While reading, the rounded value is stored as it is, with none of the limits, component
    // moves or generation reset that SetmmHeight applies.
    if (IsReading()) mmHeight_ = reportengine::RoundLength(value);
    else SetmmHeight(FromUnits(value));
}

qint32 TppBand::spHeight() const {
    // Converts the stored thousandths to screen pixels and rounds to the nearest whole pixel.
    return qint32(std::nearbyint(ConvertFromMMThousandths(mmHeight_, utScreenPixels, kVertical, nullptr)));
}

void TppBand::SetspHeight(qint32 value) {
    SetmmHeight(ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, value));
}

float TppBand::BottomOffset() const { return ToUnits(mmBottomOffset_); }

void TppBand::SetBottomOffset(float value) {
    // Stored in thousandths, through the same unit conversion as the height.
    mmBottomOffset_ = FromUnits(value);
    PropertyChange();
    ResetReportGeneration();
}

float TppBand::PrintPosition() const { return ToUnits(mmPrintPosition_); }

void TppBand::SetPrintPosition(float value) {
    mmPrintPosition_ = FromUnits(value);
    PropertyChange();
    ResetReportGeneration();
}

// A band without a report has width 0. In a report of more than one column, column bands use the
// column width, and every other band uses the page's printable width.
qint32 TppBand::GetPrintableWidth() const {
    if (!report_) return 0;
    if (report_->ReportColumns() > 1 && IsColumnBand()) return report_->ReportColumnWidth();
    return report_->ReportPageDef().GetPrintableWidth();
}

qint32 TppBand::GetSpPrintableWidth() const {
    return qint32(std::nearbyint(ConvertFromMMThousandths(GetPrintableWidth(), utScreenPixels)));
}

void TppBand::SetUnits(TppUnitType value) {
    units_ = value;
    for (TppComponent* component : objects_) component->SetUnits(value);
}

void TppBand::SetPrintHeight(TppPrintHeightType value) {
    if (printHeight_ == value) return;
    printHeight_ = value;
    PropertyChange();
    ResetReportGeneration();
}

void TppBand::SetVisible(bool value) {
    visible_ = value;
    // While reading, only the field is set, with no change notification or reset; SetSave and
    // SetPrintCount behave the same way.
    if (IsReading()) return;
    PropertyChange();
    ResetReportGeneration();
}

void TppBand::SetSave(bool value) {
    save_ = value;
    if (IsReading()) return;
    PropertyChange();
    ResetReportGeneration();
}

void TppBand::SetPrintCount(int value) {
    printCount_ = value;
    // Any nonzero count replaces the default number of print times with the fixed value, and 0
    // restores the default.
    printTimes_ = value != 0 ? 3 : DefaultPrintTimes();
    if (IsReading()) return;
    PropertyChange();
    ResetReportGeneration();
}

// A band whose type cannot be found has an empty key.
QString TppBand::GetSortKey() const {
    TppBandType type;
    if (!GetBandType(type)) return QString();
    // Each number is padded to eight characters, so the keys compare as strings in the intended
    // order.
    const auto field = [](int value) { return QStringLiteral("%1").arg(value, 8); };
    // A band without a group, or without a report, uses group number -1.
    const int groupNo = GetGroup() && report_ ? report_->IndexOfGroup(GetGroup()) : -1;
    switch (type) {
        // Page style sorts first while the main report is printing and after every other kind of
        // band otherwise.
        case TppBandType::PageStyle: return field(report_ && report_->MainReportPrinting() ? 0 : 10);
        case TppBandType::Title: return field(1);
        case TppBandType::Header: return field(2);
        case TppBandType::ColumnHeader: return field(3);
        // Group headers follow the group order, while footers reverse it. Group 0 gives 99999998
        // and group 2 gives 99999996, so the footer of group 2 sorts before that of group 0.
        case TppBandType::GroupHeader: return field(4) + field(groupNo);
        case TppBandType::Detail: return field(5);
        case TppBandType::GroupFooter: return field(6) + field(99999998 - groupNo);
        case TppBandType::ColumnFooter: return field(7);
        case TppBandType::Footer: return field(8);
        case TppBandType::Summary: return field(9);
    }
    return QString();
}

void TppBand::SortByKey(std::vector<TppBand*>& bands) {
    std::vector<std::pair<QString, TppBand*>> keyed;
    keyed.reserve(bands.size());
    for (TppBand* band : bands) keyed.emplace_back(band->GetSortKey(), band);
    // The sort is stable, so bands with equal keys keep their relative order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) bands[i] = keyed[i].second;
}

int TppBand::PrintConditions() const {
    TppBandType type;
    if (!GetBandType(type)) return 0;
    switch (type) {
        case TppBandType::Title: return reportengine::kPhaseTitle;
        case TppBandType::Summary: return reportengine::kPhaseSummary;
        case TppBandType::Header:
        // Page style prints in the same phase as the page header. A band of unknown type has no
        // phase and gives 0.
        case TppBandType::PageStyle: return reportengine::kPhasePageHeader;
        case TppBandType::Footer: return reportengine::kPhasePageFooter;
        case TppBandType::ColumnHeader: return reportengine::kPhaseColumnHeader;
        case TppBandType::ColumnFooter: return reportengine::kPhaseColumnFooter;
        case TppBandType::GroupHeader: return reportengine::kPhaseGroupHeader;
        case TppBandType::GroupFooter: return reportengine::kPhaseGroupFooter;
        case TppBandType::Detail: return reportengine::kPhaseDetail;
    }
    return 0;
}

int TppBand::GetIndex() const { return report_ ? report_->IndexOfBand(this) : -1; }

const reportengine::PrinterResolution* TppBand::GetPrinter() const {
    return report_ ? report_->ReportPrinter() : nullptr;
}

int TppBand::GetLanguageIndex() const { return report_ ? report_->ReportLanguageIndex() : 0; }

void TppBand::ResetReportGeneration() {
    if (report_) report_->Reset();
}

// ---- generation

void TppBand::DoAfterGenerate() { FireNotifyEvent(AfterGenerate, reportengine::kEventBandAfterGenerate); }

void TppBand::DoAfterPrint() { FireNotifyEvent(AfterPrint, reportengine::kEventBandAfterPrint); }

void TppBand::DoBeforeGenerate() { FireNotifyEvent(BeforeGenerate, reportengine::kEventBandBeforeGenerate); }

void TppBand::DoBeforePrint() { FireNotifyEvent(BeforePrint, reportengine::kEventBandBeforePrint); }

void TppBand::ReleaseLookAhead() {
    for (TppComponent* component : objects_) component->ReleaseLookAhead();
}

void TppBand::ResetObjects() {
    for (TppComponent* component : objects_) component->ResetOverFlow();
}

void TppBand::LanguageChanged() {
    for (TppComponent* component : objects_) component->LanguageChanged();
}

void TppBand::StartPage() {
    for (TppComponent* component : objects_) component->StartPage();
}

void TppBand::StartGeneration() {
    for (TppComponent* component : objects_) component->StartGeneration();
}

void TppBand::EndGeneration() {
    for (TppComponent* component : objects_) component->EndGeneration();
}

void TppBand::WidthChanged() {
    for (TppComponent* component : objects_) component->AdjustToContainer();
}

// The band takes the flags before its components, and RemoveDesignState undoes them in the reverse
// order.
void TppBand::AddDesignState(quint16 flags) {
    TppCacheable::AddDesignState(flags);
    for (TppComponent* component : objects_) component->AddDesignState(flags);
}

void TppBand::RemoveDesignState(quint16 flags) {
    for (TppComponent* component : objects_) component->RemoveDesignState(flags);
    TppCacheable::RemoveDesignState(flags);
}

void TppBand::ChangeOwner(EngineComponent* newOwner) {
    TppCacheable::ChangeOwner(newOwner);
    for (TppComponent* component : objects_) component->ChangeOwner(newOwner);
}

TppDataPipeline* TppBand::GetDataPipeline() const { return report_ ? report_->ReportDataPipeline() : nullptr; }

void TppBand::ResolvePipelineReferences(TppDataPipelineList* aList) {
    for (TppComponent* component : objects_) component->ResolvePipelineReferences(aList);
}

void TppBand::ReplacePipeline(TppDataPipeline* aNewPipeline, const QString& aOldUserName) {
    for (TppComponent* component : objects_) component->ReplacePipeline(aNewPipeline, aOldUserName);
}

void TppBand::RenameDataField(TppDataPipeline* aPipeline, const QString& aOldName, const QString& aNewName) {
    for (TppComponent* component : objects_) component->RenameDataField(aPipeline, aOldName, aNewName);
}

// Each step applies only to definitions older than its version, and the steps run in this order.
void TppBand::ConvertVersion(int aVersion) {
    // The old handler's name is looked up among the methods of the form that owns the report. The
    // method is bound to that form, and the result becomes BeforePrint only when it is a
    // TNotifyEvent.
    if (aVersion < kBandVersionPrintHandler && report_ && !OldPrintHandlerName.isEmpty()) {
        EngineComponent* form = report_->ReportObject()->Owner();
        const reportengine::MethodInfo* method = form ? form->ClassType().FindMethod(OldPrintHandlerName) : nullptr;
        if (method) {
            const std::any handler = method->bind(*form);
            if (const TNotifyEvent* event = std::any_cast<TNotifyEvent>(&handler)) BeforePrint = *event;
        }
    }
    // Old heights were stored in screen pixels and are converted to thousandths here.
    if (aVersion < kBandVersionPixelHeight && report_)
        mmHeight_ = ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, float(mmHeight_));
    // The components are converted before the bottom offset is measured, so the offset uses their
    // converted positions.
    for (TppComponent* component : objects_) component->ConvertVersion(aVersion);
    // For a dynamic band, the offset is the gap below the lowest component. A height of 50000 with
    // the lowest bottom at 42000 gives 8000; a band whose lowest bottom is 0 keeps its offset.
    if (aVersion < kBandVersionBottomOffset && report_ && printHeight_ == phDynamic) {
        qint32 lowest = 0;
        for (TppComponent* component : objects_) lowest = std::max(lowest, component->mmTop() + component->mmHeight());
        if (lowest != 0) mmBottomOffset_ = mmHeight_ - lowest;
    }
    // Loading tolerates components freed and created while it ends, so the old calculations are replaced at
    // once rather than after the load.
    if (aVersion < kBandVersionVariables) reportengine::ReplaceOldCalculations(this);
}
