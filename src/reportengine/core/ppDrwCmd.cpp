// The text kinds, shapes, lines and images.
#include "reportengine/core/ppDrwCmd.h"

#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDisplayFormat.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppGraphicProperties.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppUtils.h"
#include "reportengine/core/ppUtilsFont.h"

#include <vector>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// The seven draw-command classes are registered by name when the program's statics start and
// unregistered when they end.
struct DrawCommandClassRegistration {
    DrawCommandClassRegistration() {
        for (const EngineClass* cls : Classes()) reportengine::RegisterClass(*cls);
    }
    ~DrawCommandClassRegistration() {
        for (const EngineClass* cls : Classes()) reportengine::UnregisterClass(*cls);
    }
    static std::vector<const EngineClass*> Classes() {
        return {&TppDrawText::StaticClass(),    &TppDrawVar::StaticClass(),  &TppDrawCalc::StaticClass(),
                &TppDrawShape::StaticClass(),   &TppDrawLine::StaticClass(), &TppDrawImage::StaticClass(),
                &TppDrawVariable::StaticClass()};
    }
};
const DrawCommandClassRegistration drawCommandClassRegistration;
const TraUnitRegistration<TraTppDrawTextRTTI> drawTextUnitRegistration;

// Draw command kinds are created by name with an owner, like every component; publish names what an archive
// keeps of the kind.
// The graphic kinds draw no text: their data type is a graphic's.
template <class Kind>
void PublishGraphicDataType(reportengine::ClassBuilder<Kind>& builder) {
    builder
        .EnumMember(QStringLiteral("DataType"), reportengine::EngineEnumType<TppDataType>("TppDataType"),
                    &Kind::DataType)
        .Default(dtGraphic);
}

// Each Kind gets its own static class record, named, parented and marked creatable, and the
// publish callback adds its published members. Called without a callback, a kind publishes nothing
// beyond its parent.
template <class Kind, class Publish = std::nullptr_t>
const EngineClass& DrawCommandKindClass(const char* name, const EngineClass& parent, Publish publish = nullptr) {
    static EngineClass info(QString::fromLatin1(name), &parent);
    reportengine::ClassBuilder<Kind> builder(info);
    builder.Creatable();
    if constexpr (!std::is_same_v<Publish, std::nullptr_t>) publish(builder);
    return info;
}

// A missing parameter reads as no value.
QVariant DrawVariableParam(const TraParamList& params, const char* name) {
    // A parameter missing from the list gives a null QVariant, which reads below as an empty text
    // or 0.
    const int index = params.IndexOf(QString::fromLatin1(name));
    return index < 0 ? QVariant() : params.GetParamValue(index);
}

// These are the variable types whose text is a date or a time.
bool IsClockVariable(TppVarType type) {
    return type == vtDate || type == vtDateTime || type == vtPrintDateTime || type == vtTime;
}

// The page-valued system variable text of a command on a page.
bool UpdateFromPage(TppDrawText& text, TppVarType type) {
    const TppPage* page = text.Page();
    if (!page) return false;
    SystemVariableText(type, page->PageNo, page->PageCount, page->PrintDateTime, true, text.Text);
    return true;
}

}  // namespace

const EngineClass& TppDrawText::StaticClass() {
    // This lists a text's published members and their defaults, including a white background. The
    // font, tab stops and wrapped lines are streamed through the proxies in StreamParts.
    static const EngineClass& cls =
        DrawCommandKindClass<TppDrawText>("TppDrawText", TppDrawCommand::StaticClass(), [](auto& text) {
            using T = TppDrawText;
            text.Member(QStringLiteral("AutoSize"), &T::AutoSize)
                .Default(0)
                .Member(QStringLiteral("Color"), &T::Color)
                .Default(0xFFFFFF)
                .Property(QStringLiteral("Font"), &T::StreamedFont)
                .Member(QStringLiteral("ForceJustifyLastLine"), &T::ForceJustifyLastLine)
                .Default(0)
                .Member(QStringLiteral("IsMemo"), &T::IsMemo)
                .Default(0)
                .Member(QStringLiteral("Leading"), &T::Leading)
                .Default(0)
                .Property(QStringLiteral("TabStopPositions"), &T::StreamedTabStopPositions)
                .Member(QStringLiteral("Text"), &T::Text)
                .EnumProperty(QStringLiteral("TextAlignment"),
                              reportengine::EngineEnumType<TppTextAlignment>("TppTextAlignment"), &T::TextAlignment,
                              &T::SetTextAlignment)
                .Default(taLeftJustified)
                .Member(QStringLiteral("Transparent"), &T::Transparent)
                .Default(0)
                .Member(QStringLiteral("WordWrap"), &T::WordWrap)
                .Default(0)
                .Property(QStringLiteral("WrappedText"), &T::StreamedWrappedText)
                .Member(QStringLiteral("BandSave"), &T::BandSave)
                .Default(0)
                .Member(QStringLiteral("BandSaveNo"), &T::BandSaveNo)
                .Default(0)
                .Member(QStringLiteral("ComponentSave"), &T::ComponentSave)
                .Default(0)
                .Member(QStringLiteral("ComponentSaveNo"), &T::ComponentSaveNo)
                .Default(0)
                .Member(QStringLiteral("SaveLength"), &T::SaveLength)
                .Default(0);
        });
    return cls;
}

namespace {

// The blocks of freed texts of this thread, last freed first: the next page's texts reuse memory still in the
// cache, and the allocator is spared a page's worth of blocks coming and going.
class FreedTextBlocks {
public:
    // The kept blocks are freed when the thread ends and gone is set, so later deletes on this
    // thread go to the heap instead of a destroyed list.
    ~FreedTextBlocks() {
        for (void* block : blocks_) ::operator delete(block);
        blocks_.clear();
        gone = true;
    }
    // The block freed last is handed back, or a fresh heap block of a text's size when none is
    // kept.
    void* Take() {
        if (blocks_.empty()) return ::operator new(sizeof(TppDrawText));
        void* block = blocks_.back();
        blocks_.pop_back();
        return block;
    }
    void Give(void* block) {
        // Once kKept blocks are held, a freed block goes straight back to the heap.
        if (blocks_.size() >= kKept) ::operator delete(block);
        else blocks_.push_back(block);
    }

    // Set once the thread's blocks were given back: a text freed later (a static's page at exit) frees its own.
    static thread_local bool gone;

private:
    // A few pages of texts; the rest go back to the heap.
    static constexpr size_t kKept = 2048;
    std::vector<void*> blocks_;
};

thread_local bool FreedTextBlocks::gone = false;
thread_local FreedTextBlocks freedTextBlocks;

}  // namespace

// A sanitized build sees each text's own block, so that a text used after it was freed is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepFreedTexts = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepFreedTexts = false;
#else
constexpr bool kKeepFreedTexts = true;
#endif
#else
constexpr bool kKeepFreedTexts = true;
#endif

// Only blocks of exactly a text's size come from the kept list, and only while the list still
// exists on this thread.
void* TppDrawText::operator new(std::size_t size) {
    // Kinds derived from the text have blocks of other sizes.
    if (!kKeepFreedTexts || size != sizeof(TppDrawText) || FreedTextBlocks::gone) return ::operator new(size);
    return freedTextBlocks.Take();
}

void TppDrawText::operator delete(void* block, std::size_t size) {
    // The same tests send each block to the kept list or to the heap. A heap block of a text's
    // size may join the list, since every block is allocated by the global operator new.
    if (!kKeepFreedTexts || size != sizeof(TppDrawText) || FreedTextBlocks::gone) ::operator delete(block);
    else freedTextBlocks.Give(block);
}

TppDrawText::TppDrawText(EngineComponent* owner) : TppDrawCommand(owner) {}

TppDrawText::~TppDrawText() = default;

// These are a text's streaming proxies: a TppFont for the font, and string lists over the text's
// own wrapped lines and tab stops whose change callbacks do nothing.
struct TppDrawText::StreamParts {
    explicit StreamParts(TppDrawText& text)
        : wrappedText(text.wrappedText_, [] {}), tabStopPositions(text.tabStopPositions_, [] {}) {}
    reportengine::EnginePtr<TppFont> font{new TppFont};
    reportengine::MemoStrings wrappedText;
    reportengine::MemoStrings tabStopPositions;
};

TppDrawText::StreamParts& TppDrawText::Streamed() const {
    // The proxies are made on first streaming only, so a text never streamed carries none; the
    // const method builds them through a const cast.
    if (!streamParts_) streamParts_ = std::make_unique<StreamParts>(const_cast<TppDrawText&>(*this));
    return *streamParts_;
}

const reportengine::EnginePersistent* TppDrawText::StreamedFont() const {
    TppFont& font = *Streamed().font;
    // Read, the stream fills it in part by part, and the text takes it when loaded.
    if (ComponentState() & (reportengine::csReading | reportengine::csLoading)) return &font;
    // When written, the proxy is refreshed from the draw font on each call, so it shows changes
    // made since it was built.
    font.SetName(Font.Name);
    font.SetSize(Font.Size);
    font.SetStyle(Font.Style);
    font.SetColor(Font.Color);
    return &font;
}

const reportengine::EnginePersistent* TppDrawText::StreamedWrappedText() const { return &Streamed().wrappedText; }

const reportengine::EnginePersistent* TppDrawText::StreamedTabStopPositions() const {
    return &Streamed().tabStopPositions;
}

void TppDrawText::DefineProperties(reportengine::Filer& filer) {
    // Besides the published members, an Alignment property is read as an identifier. Only the
    // three names shown are recognised, and any other name is ignored.
    TppDrawCommand::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("Alignment"),
        [this](reportengine::ComponentReader& reader) {
            const QString name = reader.ReadIdent();
            if (name == QLatin1String("taLeftJustify")) SetAlignment(taLeftJustify);
            else if (name == QLatin1String("taCenter")) SetAlignment(taCenter);
            else if (name == QLatin1String("taRightJustify")) SetAlignment(taRightJustify);
        },
        nullptr, false);
}

void TppDrawText::Loaded() {
    // Proxies exist only if the text was streamed, and then the font read into the proxy replaces
    // the draw font before the base class finishes loading.
    if (streamParts_) Font = streamParts_->font->ToDrawFont();
    TppDrawCommand::Loaded();
}

void TppDrawText::Assign(reportengine::EnginePersistent* source) {
    // The base part is copied from any source, and the text fields only from another text.
    TppDrawCommand::Assign(source);
    auto* other = dynamic_cast<TppDrawText*>(source);
    if (!other) return;
    alignment_ = other->alignment_;
    textAlignment_ = other->textAlignment_;
    AutoSize = other->AutoSize;
    Color = other->Color;
    Font = other->Font;
    IsMemo = other->IsMemo;
    Leading = other->Leading;
    Text = other->Text;
    Transparent = other->Transparent;
    WordWrap = other->WordWrap;
    wrappedText_.Assign(other->wrappedText_);
    tabStopPositions_.Assign(other->tabStopPositions_);
    ScreenFontHeight = other->ScreenFontHeight;
    DrawnTextHeight = other->DrawnTextHeight;
    DrawnTextWidth = other->DrawnTextWidth;
    BandSave = other->BandSave;
    BandSaveNo = other->BandSaveNo;
    TextComponent = other->TextComponent;
    ComponentSave = other->ComponentSave;
    ComponentSaveNo = other->ComponentSaveNo;
    ForceJustifyLastLine = other->ForceJustifyLastLine;
    SaveLength = other->SaveLength;
}

bool TppDrawText::SameBounds(const TppDrawCommand& other) const {
    // Same bounds means the same base bounds plus the same text settings and contents. The font
    // colour is not compared, so texts that differ only in it match.
    if (!TppDrawCommand::SameBounds(other)) return false;
    const auto* text = dynamic_cast<const TppDrawText*>(&other);
    if (!text) return false;
    return alignment_ == text->alignment_ && textAlignment_ == text->textAlignment_ &&
           ForceJustifyLastLine == text->ForceJustifyLastLine && AutoSize == text->AutoSize && Color == text->Color &&
           Font.Name == text->Font.Name && Font.Size == text->Font.Size && Font.Style == text->Font.Style &&
           IsMemo == text->IsMemo && Leading == text->Leading && SaveLength == text->SaveLength && Text == text->Text &&
           Transparent == text->Transparent && tabStopPositions_.Text() == text->tabStopPositions_.Text() &&
           WordWrap == text->WordWrap && wrappedText_.Text() == text->wrappedText_.Text();
}

void TppDrawText::SetAlignment(TAlignment value) {
    // The alignment keeps textAlignment_ in step with the TAlignment value.
    if (value == alignment_) return;
    alignment_ = value;
    switch (value) {
        case taLeftJustify: textAlignment_ = taLeftJustified; break;
        case taRightJustify: textAlignment_ = taRightJustified; break;
        case taCenter: textAlignment_ = taCentered; break;
    }
}

void TppDrawText::SetTextAlignment(TppTextAlignment value) {
    // Full justification maps to taLeftJustify. A later SetAlignment(taLeftJustify) then returns
    // early, and full justification stays.
    if (value == textAlignment_) return;
    textAlignment_ = value;
    switch (value) {
        case taRightJustified: alignment_ = taRightJustify; break;
        case taCentered: alignment_ = taCenter; break;
        case taLeftJustified:
        case taFullJustified: alignment_ = taLeftJustify; break;
    }
}

QString TppDrawText::GetSaveOrderKey() const {
    // The key is two fields of 8 characters, right-aligned with spaces, so for values of at most 8
    // digits it sorts as a string by band number and then component number. Band 3 and component
    // 12 give seven spaces, 3, six spaces, 12.
    return QStringLiteral("%1%2").arg(BandSaveNo, 8).arg(ComponentSaveNo, 8);
}

const EngineClass& TppDrawVariable::StaticClass() {
    static const EngineClass& cls =
        DrawCommandKindClass<TppDrawVariable>("TppDrawVariable", TppDrawText::StaticClass());
    return cls;
}

TppDrawVariable::TppDrawVariable(EngineComponent* owner) : TppDrawText(owner) {}

TppDrawVariable::~TppDrawVariable() = default;

void TppDrawVariable::Assign(reportengine::EnginePersistent* source) {
    // Besides the text fields, the look-ahead key and updatability are copied. An updatable copy
    // is added as a listener to each item on the source listener's notify list, so both receive
    // the same look-ahead values.
    TppDrawText::Assign(source);
    auto* other = dynamic_cast<TppDrawVariable*>(source);
    if (!other) return;
    LookAheadKey = other->LookAheadKey;
    SetUpdatable(other->updatable_);
    if (!updatable_ || !other->listener_) return;
    for (int index = 0; index < other->listener_->GetNotifyCount(); ++index)
        other->listener_->GetNotifyItem(index)->AddEventListener(listener_);
}

void TppDrawVariable::SetUpdatable(bool value) {
    // Turning updatability off frees the listener. Turning it on makes a listener only if none
    // exists, listening to look-ahead value events alone.
    updatable_ = value;
    if (!value) {
        reportengine::EngineObject::FreeObject(listener_);
        listener_ = nullptr;
        return;
    }
    if (listener_) return;
    listener_ = new TppCommunicator(this);
    listener_->EventMask().reset();
    listener_->EventMask().set(reportengine::kEventLookAheadValue);
    listener_->OnEventNotify = [this](TppCommunicator*, TppCommunicator* sender, int eventId, TraParamList* params) {
        ListenerEventNotify(sender, eventId, params);
    };
}

void TppDrawVariable::ListenerEventNotify(TppCommunicator* sender, int eventId, TraParamList* params) {
    // Events other than look-ahead values, and events without parameters, are ignored.
    if (eventId != reportengine::kEventLookAheadValue || !params) return;
    const QString key = DrawVariableParam(*params, "aLookAheadKey").toString();
    if (key != LookAheadKey) {
        // Another key: this value is final and the command stops listening. It also leaves the sender's
        // listeners, which every text of the sender walks at every record.
        listener_->EventMask().reset();
        if (sender) sender->RemoveEventListener(listener_);
        return;
    }
    const int count = DrawVariableParam(*params, "aTraversalCount").toInt();
    // Only a newer traversal replaces the text: once count 3 has been taken, a later count of 2 or
    // 3 is ignored.
    if (count <= TraversalCount) return;
    Text = DrawVariableParam(*params, "aText").toString();
    TraversalCount = count;
}

// This stays true while the command still listens; a look-ahead value with another key clears the
// mask and ends it.
bool TppDrawVariable::Update() { return updatable_ && listener_ && listener_->EventMask().any(); }

const EngineClass& TppDrawLine::StaticClass() {
    static const EngineClass& cls =
        DrawCommandKindClass<TppDrawLine>("TppDrawLine", TppDrawCommand::StaticClass(), [](auto& line) {
            PublishGraphicDataType(line);
            line.EnumMember(QStringLiteral("LinePosition"),
                            reportengine::EngineEnumType<TppLinePositionType>("TppLinePositionType"),
                            &TppDrawLine::LinePosition)
                .Default(lpTop)
                .EnumMember(QStringLiteral("LineStyle"),
                            reportengine::EngineEnumType<TppLineStyleType>("TppLineStyleType"), &TppDrawLine::LineStyle)
                .Default(lsSingle)
                .Property(QStringLiteral("Pen"), &TppDrawLine::StreamedPen)
                .Member(QStringLiteral("Weight"), &TppDrawLine::Weight);
        });
    return cls;
}

// Graphic kinds start with the graphic data type, which matches the default their DataType is
// published with.
TppDrawLine::TppDrawLine(EngineComponent* owner) : TppDrawCommand(owner) { DataType = dtGraphic; }

TppDrawLine::~TppDrawLine() = default;

TppPen* TppDrawLine::StreamedPen() const {
    // The pen proxy is made on first streaming over the command's own Pen field, passed through a
    // const cast.
    if (!streamedPen_) streamedPen_.reset(new TppPen(const_cast<TppDrawPen&>(Pen), nullptr));
    return streamedPen_.get();
}

void TppDrawLine::Assign(reportengine::EnginePersistent* source) {
    TppDrawCommand::Assign(source);
    auto* other = dynamic_cast<TppDrawLine*>(source);
    if (!other) return;
    LinePosition = other->LinePosition;
    LineStyle = other->LineStyle;
    Pen = other->Pen;
    Weight = other->Weight;
}

// Position, style and pen are compared after the base bounds; the weight is not compared.
bool TppDrawLine::SameBounds(const TppDrawCommand& other) const {
    if (!TppDrawCommand::SameBounds(other)) return false;
    const auto* line = dynamic_cast<const TppDrawLine*>(&other);
    return line && LinePosition == line->LinePosition && LineStyle == line->LineStyle && Pen == line->Pen;
}

const EngineClass& TppDrawVar::StaticClass() {
    static const EngineClass& cls =
        DrawCommandKindClass<TppDrawVar>("TppDrawVar", TppDrawText::StaticClass(), [](auto& var) {
            var.EnumMember(QStringLiteral("VarType"), reportengine::EngineEnumType<TppVarType>("TppVarType"),
                           &TppDrawVar::VarType)
                .Default(vtDate);
        });
    return cls;
}

TppDrawVar::TppDrawVar(EngineComponent* owner) : TppDrawText(owner) {}

TppDrawVar::~TppDrawVar() = default;

void TppDrawVar::Assign(reportengine::EnginePersistent* source) {
    TppDrawText::Assign(source);
    if (auto* other = dynamic_cast<TppDrawVar*>(source)) VarType = other->VarType;
}

bool TppDrawVar::SameBounds(const TppDrawCommand& other) const {
    // Any two clock variables match without comparing bounds or text. Other variables must match
    // as texts and share the variable type.
    const auto* var = dynamic_cast<const TppDrawVar*>(&other);
    if (IsClockVariable(VarType)) return var && IsClockVariable(var->VarType);
    return TppDrawText::SameBounds(other) && var && VarType == var->VarType;
}

// These are the variable types declared from vtPageCount through vtPageNoDesc, in the
// enumeration's order.
bool TppDrawVar::IsUpdatable() const { return VarType >= vtPageCount && VarType <= vtPageNoDesc; }

bool TppDrawVar::Update() {
    const TppPage* page = Page();
    // With a making component, a page count or page number is the bare number printed through that
    // component's DisplayFormat property. Without its type description the format is empty, and
    // the number prints in the general form.
    if (TextComponent && page && (VarType == vtPageCount || VarType == vtPageNo)) {
        // The making component's display format shapes the bare number.
        const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TextComponent->ClassType());
        const QString format =
            description ? description->GetPropValueText(TextComponent, QStringLiteral("DisplayFormat")) : QString();
        Text = FormatDisplayValue(format, dtInteger, VarType == vtPageCount ? page->PageCount : page->PageNo);
        return true;
    }
    // Any other updatable type takes the page's system text; all other types stay unchanged and
    // report false.
    return IsUpdatable() && UpdateFromPage(*this, VarType);
}

const EngineClass& TppDrawCalc::StaticClass() {
    static const EngineClass& cls =
        DrawCommandKindClass<TppDrawCalc>("TppDrawCalc", TppDrawText::StaticClass(), [](auto& calc) {
            calc.EnumMember(QStringLiteral("CalcType"), reportengine::EngineEnumType<TppCalcType>("TppCalcType"),
                            &TppDrawCalc::CalcType)
                .Default(ctDate);
        });
    return cls;
}

TppDrawCalc::TppDrawCalc(EngineComponent* owner) : TppDrawText(owner) {}

TppDrawCalc::~TppDrawCalc() = default;

void TppDrawCalc::Assign(reportengine::EnginePersistent* source) {
    TppDrawText::Assign(source);
    if (auto* other = dynamic_cast<TppDrawCalc*>(source)) CalcType = other->CalcType;
}

bool TppDrawCalc::Update() {
    // Each of the three page calculations updates as the matching system variable, and every other
    // calculation type reports false.
    switch (CalcType) {
        case ctPageCount: return UpdateFromPage(*this, vtPageCount);
        case ctPageSet: return UpdateFromPage(*this, vtPageSet);
        case ctPageSetDesc: return UpdateFromPage(*this, vtPageSetDesc);
        default: return false;
    }
}

const EngineClass& TppDrawShape::StaticClass() {
    static const EngineClass& cls =
        DrawCommandKindClass<TppDrawShape>("TppDrawShape", TppDrawCommand::StaticClass(), [](auto& shape) {
            PublishGraphicDataType(shape);
            shape.Property(QStringLiteral("Brush"), &TppDrawShape::StreamedBrush)
                .Property(QStringLiteral("Pen"), &TppDrawShape::StreamedPen)
                .EnumMember(QStringLiteral("ShapeType"), reportengine::ShapeTypeType(), &TppDrawShape::ShapeType)
                .Default(stRectangle)
                .Member(QStringLiteral("XCornerRound"), &TppDrawShape::XCornerRound)
                .Default(0)
                .Member(QStringLiteral("YCornerRound"), &TppDrawShape::YCornerRound)
                .Default(0);
        });
    return cls;
}

TppDrawShape::TppDrawShape(EngineComponent* owner) : TppDrawCommand(owner) { DataType = dtGraphic; }

TppDrawShape::~TppDrawShape() = default;

TppBrush* TppDrawShape::StreamedBrush() const {
    // The brush and pen proxies are made on first streaming over the command's own fields.
    if (!streamedBrush_) streamedBrush_.reset(new TppBrush(const_cast<TppDrawBrush&>(Brush), nullptr));
    return streamedBrush_.get();
}

TppPen* TppDrawShape::StreamedPen() const {
    if (!streamedPen_) streamedPen_.reset(new TppPen(const_cast<TppDrawPen&>(Pen), nullptr));
    return streamedPen_.get();
}

void TppDrawShape::Assign(reportengine::EnginePersistent* source) {
    TppDrawCommand::Assign(source);
    auto* other = dynamic_cast<TppDrawShape*>(source);
    if (!other) return;
    ShapeType = other->ShapeType;
    XCornerRound = other->XCornerRound;
    YCornerRound = other->YCornerRound;
    Brush = other->Brush;
    Pen = other->Pen;
}

bool TppDrawShape::SameBounds(const TppDrawCommand& other) const {
    if (!TppDrawCommand::SameBounds(other)) return false;
    const auto* shape = dynamic_cast<const TppDrawShape*>(&other);
    return shape && Brush == shape->Brush && Pen == shape->Pen && ShapeType == shape->ShapeType &&
           XCornerRound == shape->XCornerRound && YCornerRound == shape->YCornerRound;
}

const EngineClass& TppDrawImage::StaticClass() {
    static const EngineClass& cls =
        DrawCommandKindClass<TppDrawImage>("TppDrawImage", TppDrawCommand::StaticClass(), [](auto& image) {
            using T = TppDrawImage;
            PublishGraphicDataType(image);
            image.Member(QStringLiteral("Center"), &T::Center)
                .Default(0)
                .Member(QStringLiteral("MaintainAspectRatio"), &T::MaintainAspectRatio)
                .Default(0)
                .Property(QStringLiteral("Picture"), &T::StreamedPicture)
                .Member(QStringLiteral("Scale"), &T::Scale)
                .Default(0)
                .Member(QStringLiteral("Stretch"), &T::Stretch)
                .Default(0)
                .Member(QStringLiteral("Transparent"), &T::Transparent)
                .Default(0)
                .Member(QStringLiteral("DirectDraw"), &T::DirectDraw)
                .Default(0)
                .Member(QStringLiteral("ImageName"), &T::ImageName);
        });
    return cls;
}

TppDrawImage::TppDrawImage(EngineComponent* owner) : TppDrawCommand(owner) { DataType = dtGraphic; }

TppDrawImage::~TppDrawImage() = default;

TppPicture* TppDrawImage::StreamedPicture() const {
    // The picture proxy is made on first streaming over the command's own picture.
    if (!streamedPicture_) streamedPicture_.reset(new TppPicture(const_cast<QImage&>(picture_), nullptr));
    return streamedPicture_.get();
}

void TppDrawImage::Assign(reportengine::EnginePersistent* source) {
    TppDrawCommand::Assign(source);
    auto* other = dynamic_cast<TppDrawImage*>(source);
    if (!other) return;
    Center = other->Center;
    DirectDraw = other->DirectDraw;
    MaintainAspectRatio = other->MaintainAspectRatio;
    Scale = other->Scale;
    Stretch = other->Stretch;
    Transparent = other->Transparent;
    ImageName = other->ImageName;
    // The picture is set through SetPicture, like any other change of picture.
    SetPicture(other->picture_);
}

const QImage* GetPictureBitmap(const TppDrawImage& image) {
    // A command without a picture gives a null pointer, which DrawImage takes as nothing to draw.
    return image.Picture().isNull() ? nullptr : &image.Picture();
}
