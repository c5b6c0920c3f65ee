// TppPrintable.
#include "reportengine/core/ppPrintable.h"

#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBList.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppTypesTexts.h"

#include <algorithm>
#include <cmath>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EngineObject;
using reportengine::kHorizontal;
using reportengine::kVertical;

namespace {

// A new component's size in screen pixels.
constexpr int kDefaultPrintableWidthPixels = 65;
// A new component is 65 by 17 screen pixels. The constructor converts this to thousandths of a
// millimetre without a printer.
constexpr int kDefaultPrintableHeightPixels = 17;

// Versions (times 1000) below which an older definition needs converting.
constexpr int kVersionReportField = 1270;
// Below 2097, the bound fields of a stored definition held screen pixels. Below 3530, the user
// name was not stored and is taken from Name().
constexpr int kVersionPixelGeometry = 2097;
constexpr int kVersionUserNames = 3530;

// The events that carry the draw command.
void BroadcastDrawCommandEvent(TppPrintable& printable, int eventId, EngineObject* drawCommand) {
    // Made for every text a page draws: the event's parameters are made only when someone listens.
    if (!printable.Broadcasts(eventId)) return;
    // One by-reference object parameter named aDrawCommand, at index 0, which SetParamObject then
    // fills.
    TraParamList params;
    params.AddParam(QStringLiteral("aDrawCommand"), reportengine::DataCode::ObjectByReference,
                    &EngineObject::StaticClass(), QString(), false, false);
    params.SetParamObject(0, drawCommand);
    printable.BroadcastEvent(&printable, eventId, &params);
}

}  // namespace

// The lambda runs once, guarded by the function-local static. It chains the class description to
// TppCacheable's.
const EngineClass& TppPrintable::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppPrintable"), &TppCacheable::StaticClass());
        // The concrete components publish the rest.
        reportengine::ClassBuilder<TppPrintable>(info).Member(QStringLiteral("OnPrint"), &TppPrintable::OnPrint);
        return info;
    }();
    return cls;
}

// The font is owned by the component from construction. Its OnChange routes back into FontChanged,
// so edits made to the font object reach the component.
TppPrintable::TppPrintable(EngineComponent* owner) : TppCacheable(owner), font_(new TppFont()) {
    mmWidth_ = ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, kDefaultPrintableWidthPixels);
    mmHeight_ = ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, kDefaultPrintableHeightPixels);
    font_->OnChange = [this] { FontChanged(); };
}

TppPrintable::~TppPrintable() = default;

// The pipeline link is dropped and the pointer cleared before the base class dismantles. This way
// nothing later reaches the pipeline through dataPipeline_.
void TppPrintable::Dismantle() {
    if (dataPipeline_) UnlinkNotify(dataPipeline_);
    dataPipeline_ = nullptr;
    TppCacheable::Dismantle();
}

// ---- geometry

float TppPrintable::FromMMThousandths(qint32 value, int axis) const {
    // Only printer pixels need the printer's resolution. Every other unit converts with a null
    // printer.
    return ConvertFromMMThousandths(value, units_, axis, units_ == utPrinterPixels ? GetPrinter() : nullptr);
}

qint32 TppPrintable::ToMMThousandths(float value, int axis) const {
    return ConvertToMMThousandths(units_, axis, units_ == utPrinterPixels ? GetPrinter() : nullptr, value);
}

// Rounds to the nearest pixel: a converted 64.6 gives 65 and 64.4 gives 64.
qint32 TppPrintable::ToScreenPixels(qint32 value, int axis) const {
    return qint32(std::nearbyint(ConvertFromMMThousandths(value, utScreenPixels, axis, nullptr)));
}

// The four edge setters store without comparing to the old value. They always send a bounds notice
// and a layout notice, even when nothing changed.
void TppPrintable::SetmmLeft(qint32 value) {
    mmLeft_ = value;
    BoundsChanged();
    LayoutChanged();
}

void TppPrintable::SetmmTop(qint32 value) {
    mmTop_ = value;
    BoundsChanged();
    LayoutChanged();
}

void TppPrintable::SetmmWidth(qint32 value) {
    mmWidth_ = value;
    BoundsChanged();
    LayoutChanged();
}

void TppPrintable::SetmmHeight(qint32 value) {
    mmHeight_ = value;
    BoundsChanged();
    LayoutChanged();
}

// Writes all four fields without any notice. SetBounds uses it to notify once for the whole
// rectangle, and ConvertVersion uses it to rewrite old geometry silently.
void TppPrintable::StoreBounds(qint32 aLeft, qint32 aTop, qint32 aWidth, qint32 aHeight) {
    mmLeft_ = aLeft;
    mmTop_ = aTop;
    mmWidth_ = aWidth;
    mmHeight_ = aHeight;
}

void TppPrintable::SetBounds(qint32 aLeft, qint32 aTop, qint32 aWidth, qint32 aHeight) {
    StoreBounds(aLeft, aTop, aWidth, aHeight);
    BoundsChanged();
    LayoutChanged();
}

// While reading a stored definition, the value is already in thousandths of a millimetre; it is
// truncated into the field with no notice, so 1234.9 stores 1234. Otherwise the value is converted
// from the component's units and passed to the setter, which notifies.
void TppPrintable::SetInUnits(void (TppPrintable::*setter)(qint32), qint32& field, float value, int axis) {
    if (ComponentState() & reportengine::csReading) field = qint32(std::trunc(value));
    else (this->*setter)(ToMMThousandths(value, axis));
}

void TppPrintable::SetLeft(float value) { SetInUnits(&TppPrintable::SetmmLeft, mmLeft_, value, kHorizontal); }
void TppPrintable::SetTop(float value) { SetInUnits(&TppPrintable::SetmmTop, mmTop_, value, kVertical); }
void TppPrintable::SetWidth(float value) { SetInUnits(&TppPrintable::SetmmWidth, mmWidth_, value, kHorizontal); }
void TppPrintable::SetHeight(float value) { SetInUnits(&TppPrintable::SetmmHeight, mmHeight_, value, kVertical); }

// Converts each value from the component's units, then sets all four with a single bounds notice
// and layout notice.
void TppPrintable::SetBoundsInUnits(float aLeft, float aTop, float aWidth, float aHeight) {
    SetBounds(ToMMThousandths(aLeft, kHorizontal), ToMMThousandths(aTop, kVertical),
              ToMMThousandths(aWidth, kHorizontal), ToMMThousandths(aHeight, kVertical));
}

// The screen-pixel setters ignore units_ and convert with no printer.
void TppPrintable::SetspLeft(qint32 value) {
    SetmmLeft(ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, value));
}
void TppPrintable::SetspTop(qint32 value) {
    SetmmTop(ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, value));
}
void TppPrintable::SetspWidth(qint32 value) {
    SetmmWidth(ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, value));
}
void TppPrintable::SetspHeight(qint32 value) {
    SetmmHeight(ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, value));
}

void TppPrintable::SetSpBounds(qint32 aLeft, qint32 aTop, qint32 aWidth, qint32 aHeight) {
    SetBounds(ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, aLeft),
              ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, aTop),
              ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, aWidth),
              ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, aHeight));
}

// Right and bottom are converted from the summed edge in thousandths. Each edge is rounded once,
// so rounding error does not pile up from adding a rounded width to a rounded left.
reportengine::Rect TppPrintable::GetPixelBounds() const {
    return {ToScreenPixels(mmLeft_, kHorizontal), ToScreenPixels(mmTop_, kVertical),
            ToScreenPixels(mmLeft_ + mmWidth_, kHorizontal), ToScreenPixels(mmTop_ + mmHeight_, kVertical)};
}

// The rectangle starts at the component's own corner, not its place in the band.
reportengine::Rect TppPrintable::GetPrintRect() const { return {0, 0, spWidth(), spHeight()}; }

// ---- appearance

void TppPrintable::SetAlignment(TAlignment value) {
    // Keeps alignment_ and textAlignment_ in step. taRightJustify maps to taRightJustified,
    // taCenter to taCentered, and any other value to taLeftJustified.
    if (alignment_ == value) return;
    alignment_ = value;
    textAlignment_ = value == taRightJustify ? taRightJustified : value == taCenter ? taCentered : taLeftJustified;
    PropertyChange();
}

void TppPrintable::SetTextAlignment(TppTextAlignment value) {
    // Full justification is refused without a notice when CanFullJustify says no. The reverse
    // mapping sends taFullJustified, like any value other than right or centred, to taLeftJustify.
    if (textAlignment_ == value || (value == taFullJustified && !CanFullJustify())) return;
    textAlignment_ = value;
    alignment_ = value == taRightJustified ? taRightJustify : value == taCentered ? taCenter : taLeftJustify;
    PropertyChange();
}

void TppPrintable::SetAutoSize(bool value) {
    if (autoSize_ == value) return;
    autoSize_ = value;
    // The size is recomputed before the property change goes out.
    SizeChanged();
    PropertyChange();
}

void TppPrintable::SetColor(quint32 value) {
    // Ignored on components without colour support, so the stored colour stays as it was.
    if (!SupportsColor() || color_ == value) return;
    color_ = value;
    PropertyChange();
    LayoutChanged();
}

void TppPrintable::SetTransparent(bool value) {
    if (transparent_ == value) return;
    transparent_ = value;
    PropertyChange();
    LayoutChanged();
}

void TppPrintable::SetVisible(bool value) {
    if (visible_ == value) return;
    visible_ = value;
    PropertyChange();
    LayoutChanged();
}

void TppPrintable::SetWordWrap(bool value) {
    if (wordWrap_ == value) return;
    wordWrap_ = value;
    SizeChanged();
    PropertyChange();
    LayoutChanged();
}

void TppPrintable::SetForceJustifyLastLine(bool value) {
    if (forceJustifyLastLine_ == value) return;
    forceJustifyLastLine_ = value;
    PropertyChange();
}

void TppPrintable::SetReprintOnOverFlow(bool value) {
    if (reprintOnOverFlow_ == value) return;
    reprintOnOverFlow_ = value;
    PropertyChange();
    LayoutChanged();
}

void TppPrintable::SetShiftWithParent(bool value) {
    if (shiftWithParent_ == value) return;
    shiftWithParent_ = value;
    PropertyChange();
    LayoutChanged();
    // Shift and stretch with parent exclude each other; turning one on turns the other off through
    // its setter. That inner call finds the pair already apart, so the recursion stops after one
    // step.
    if (shiftWithParent_ && stretchWithParent_) SetStretchWithParent(false);
}

void TppPrintable::SetStretchWithParent(bool value) {
    if (stretchWithParent_ == value) return;
    stretchWithParent_ = value;
    PropertyChange();
    LayoutChanged();
    if (shiftWithParent_ && stretchWithParent_) SetShiftWithParent(false);
}

void TppPrintable::SetFont(TppFont* value) {
    // Assigns into the component's own font object. font_ keeps pointing at the same TppFont, so
    // the OnChange hook set in the constructor stays in place.
    font_->Assign(value);
    PropertyChange();
}

// Without colour support, aColor is left untouched and only transparent = true is reported.
void TppPrintable::GetBackgroundColor(quint32& aColor, bool& aTransparent) const {
    if (SupportsColor()) {
        aColor = color_;
        aTransparent = transparent_;
    } else aTransparent = true;
}

// Transparency is set first. The colour is set only for an opaque background, so a transparent
// call keeps the stored colour.
void TppPrintable::SetBackgroundColor(quint32 aColor, bool aTransparent) {
    SetTransparent(aTransparent);
    if (!aTransparent) SetColor(aColor);
}

void TppPrintable::GetFontColor(quint32& aColor, bool& aTransparent) const {
    if (SupportsFontColor()) {
        // The font colour comes back with the background's transparency flag, not one of the
        // font's own.
        aColor = font_->Color();
        aTransparent = transparent_;
    } else aTransparent = true;
}

// The transparency argument is ignored.
void TppPrintable::SetFontColor(quint32 aColor, bool) {
    if (SupportsFontColor()) font_->SetColor(aColor);
}

// ---- caption and text

QString TppPrintable::GetCaption() { return caption_; }

// The caption also becomes the text. Size is recomputed only when autosizing and the caption
// really changed. Data-aware components skip the property change.
void TppPrintable::SetCaption(const QString& value) {
    const QString old = caption_;
    caption_ = value;
    text_ = caption_;
    if (autoSize_ && caption_ != old) SizeChanged();
    if (!IsDataAware()) PropertyChange();
}

void TppPrintable::SetText(const QString& value) {
    text_ = value;
    if (!IsDataAware()) PropertyChange();
}

void TppPrintable::SetDataField(const QString& value) {
    // Ignored on components that are not data aware. An empty field shows the component's name. A
    // field without available data shows its alias or name. With data available, the caption is
    // left as it is.
    if (!IsDataAware()) return;
    dataField_ = value;
    // Until data arrives the caption shows what the component will print.
    if (value.isEmpty()) caption_ = Name();
    else if (!IsDataAvailable()) caption_ = FieldCaption();
    LayoutChanged();
}

QString TppPrintable::FieldCaption() const {
    auto* pipeline = dynamic_cast<TppCustomDataPipeline*>(dataPipeline_);
    // Falls back to the raw field name when the pipeline is not a TppCustomDataPipeline or does
    // not know the field.
    if (!pipeline || !pipeline->GetFieldForName(dataField_)) return dataField_;
    return pipeline->GetFieldAlias(dataField_);
}

// ---- data

void TppPrintable::SetDataPipeline(TppDataPipeline* value) {
    // The old pipeline is unlinked before the new one is linked. The data-changed notice goes out
    // even when the pipeline is cleared to null. The layout notice is skipped while reading or
    // loading.
    if (dataPipeline_) UnlinkNotify(dataPipeline_);
    dataPipeline_ = value;
    if (dataPipeline_) LinkNotify(dataPipeline_);
    Notify(dataPipeline_, reportengine::kNotifyDataChanged);
    if (IsReadingOrLoading()) return;
    LayoutChanged();
}

void TppPrintable::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppCacheable::Notify(aCommunicator, aOperation);
    // Clears the pointer when the linked pipeline is being destroyed, so later calls do not
    // dereference it.
    if (aOperation == reportengine::kNotifyDestroying && aCommunicator && aCommunicator == dataPipeline_) {
        dataPipeline_ = nullptr;
        LayoutChanged();
    }
}

void TppPrintable::DesignStateChanged(quint16 flags) {
    TppCacheable::DesignStateChanged(flags);
    // Turning live design data on or off re-sends the data-changed notice to data-aware
    // components.
    if (IsDataAware() && (flags & reportengine::kDesignLiveData))
        Notify(dataPipeline_, reportengine::kNotifyDataChanged);
}

bool TppPrintable::IsDataAvailable() {
    if (!IsDataAware() || dataField_.isEmpty() || !dataPipeline_) return false;
    // Any exception from Active counts as no data, so callers get false instead of the exception.
    try {
        return dataPipeline_->Active();
    } catch (...) {
        return false;
    }
}

void TppPrintable::ResolvePipelineReferences(TppDataPipelineList* aList) {
    // Resolves a name read from a definition only when no pipeline is linked yet. An unknown name
    // leaves the component unlinked.
    if (!IsDataAware() || dataPipeline_ || DataPipelineName.isEmpty() || !aList) return;
    if (TppDataPipeline* pipeline = aList->FindPipeline(DataPipelineName)) SetDataPipeline(pipeline);
}

void TppPrintable::ReplacePipeline(TppDataPipeline* aNewPipeline, const QString& aOldUserName) {
    if (IsDataAware() && dataPipeline_ && dataPipeline_->GetUserName() == aOldUserName) SetDataPipeline(aNewPipeline);
}

void TppPrintable::RenameDataField(TppDataPipeline* aPipeline, const QString& aOldName, const QString& aNewName) {
    // Matches the old name ignoring case. Only dataField_ changes; the caption is not updated
    // here.
    if (IsDataAware() && aPipeline == dataPipeline_ && dataField_.compare(aOldName, Qt::CaseInsensitive) == 0)
        dataField_ = aNewName;
}

void TppPrintable::GetDataPipelines(std::vector<TppDataPipeline*>& aList) {
    // A linear search keeps each pipeline in the list once, even when many components share it.
    if (IsDataAware() && dataPipeline_ && std::find(aList.begin(), aList.end(), dataPipeline_) == aList.end())
        aList.push_back(dataPipeline_);
}

QString TppPrintable::GetDefaultPropHint() {
    // Data-aware components get their hint before the Caption check.
    if (IsDataAware()) return EngineText(203);
    if (defaultPropName_ == QLatin1String("Caption")) return EngineText(154);
    return QString();
}

// ---- a generation step

void TppPrintable::InitGeneration() {
    // Resets the per-step state before the component is generated again.
    generationComplete_ = false;
    spaceUsed_ = 0;
    outOfSpace_ = false;
}

void TppPrintable::ClearDrawComponent() {
    // The draw flag is cleared only once generation is complete, so an unfinished component keeps
    // drawing in the next step.
    if (generationComplete_) drawComponent_ = false;
}

void TppPrintable::MarkForReprint() {
    // Invisible components are never marked.
    if (visible_) drawComponent_ = true;
}

void TppPrintable::ResetOverFlow() {
    overFlow_ = false;
    // Components that recompute on overflow are also flagged with SetResetOnCompute.
    if (RecomputesOnOverFlow()) SetResetOnCompute();
}

void TppPrintable::Generate(TppPage* aPage) {
    if (drawComponent_ && visible_) CreateDrawCommand(aPage);
}

// Does nothing when there is no draw command class or Create gives back no TppDrawCommand.
// Clickable is set when a handler or event listener exists. The click handler captures this, so
// clicks call back into this component. OnDrawCommandCreate sees the finished command before it is
// handed to the page.
void TppPrintable::CreateDrawCommand(TppPage* aPage) {
    if (!drawCommandClass_) return;
    reportengine::EnginePtr<TppDrawCommand> command(
        reportengine::ClassCast<TppDrawCommand>(drawCommandClass_->Create(nullptr)));
    if (!command) return;
    PropertiesToDrawCommand(command.get());
    command->Clickable =
        static_cast<bool>(OnDrawCommandClick) || HasEventListener(reportengine::kEventDrawCommandClick);
    command->ClickHandler = [this](TppDrawCommand* clicked) { DrawCommandClick(clicked); };
    const reportengine::Rect area = aPage->PageDef().GetPrintableRect();
    command->PrintableAreaLeft = area.Left;
    command->PrintableAreaTop = area.Top;
    command->PrintableAreaRight = area.Right;
    command->PrintableAreaBottom = area.Bottom;
    if (OnDrawCommandCreate) OnDrawCommandCreate(this, command.get());
    // release gives up the EnginePtr's ownership before SetPage, so the command is not freed when
    // the function returns.
    TppDrawCommand* added = command.release();
    added->SetPage(aPage);
    BroadcastDrawCommandEvent(*this, reportengine::kEventDrawCommandCreate, added);
}

void TppPrintable::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    aDrawCommand->SetTag(Tag());
    // The data type is set only when data is available. DrawCommandDataType dereferences
    // dataPipeline_ without checking it.
    if (IsDataAvailable()) aDrawCommand->DataType = DrawCommandDataType();
}

TppDataType TppPrintable::DrawCommandDataType() { return dataPipeline_->GetFieldDataType(dataField_); }

void TppPrintable::DrawCommandClick(EngineObject* aDrawCommand) {
    // Objects that are not draw commands are ignored, so neither the handler nor the event sees
    // them.
    if (!dynamic_cast<TppDrawCommand*>(aDrawCommand)) return;
    if (OnDrawCommandClick) OnDrawCommandClick(this, aDrawCommand);
    BroadcastDrawCommandEvent(*this, reportengine::kEventDrawCommandClick, aDrawCommand);
}

void TppPrintable::DoOnPrint() { FireNotifyEvent(OnPrint, reportengine::kEventPrint); }

// ---- older definitions

void TppPrintable::ConvertVersion(int aVersion) {
    // Each step applies on its own in version order. For example, version 2000 is not below 1270,
    // so the report field is not copied. It is below 2097, so its pixel bounds are converted in
    // place without notices. It is below 3530, so it takes Name() as its user name.
    if (aVersion < kVersionReportField) dataField_ = ReportField;
    if (aVersion < kVersionPixelGeometry)
        StoreBounds(ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, float(mmLeft_)),
                    ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, float(mmTop_)),
                    ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, float(mmWidth_)),
                    ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, float(mmHeight_)));
    if (aVersion < kVersionUserNames) SetUserName(Name());
}
