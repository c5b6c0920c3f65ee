// TppPrintable: what every object that puts something on a report page has: geometry in thousandths of a
// millimetre shown in the report's unit, font, colour, alignment and text, the flags of a generation step, and
// the making of its draw command.
#pragma once

#include "platform/rtl/Alignment.h"
#include "reportengine/core/ppCache.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppTypes.h"
#include "reportengine/core/ppUtilsFont.h"
#include "reportengine/core/ppUtilsUnits.h"

#include <functional>
#include <vector>

class TppDataPipeline;
class TppDataPipelineList;
class TppDrawCommand;
class TppPage;

namespace reportengine {

// How a designer edits a component's default property: as text, from a field list, or from a list of values.
enum TppPropEditType : quint8 { kPropEditNone = 0, kPropEditText = 1, kPropEditFieldList = 2, kPropEditValueList = 4 };

}  // namespace reportengine

class TppPrintable : public TppCacheable {
    REPORTENGINE_CLASS(TppPrintable)
public:
    explicit TppPrintable(reportengine::EngineComponent* owner);

    // ---- geometry: stored in thousandths of a millimetre
    qint32 mmLeft() const { return mmLeft_; }
    qint32 mmTop() const { return mmTop_; }
    qint32 mmWidth() const { return mmWidth_; }
    qint32 mmHeight() const { return mmHeight_; }
    virtual void SetmmLeft(qint32 value);
    virtual void SetmmTop(qint32 value);
    virtual void SetmmWidth(qint32 value);
    virtual void SetmmHeight(qint32 value);
    virtual void SetBounds(qint32 aLeft, qint32 aTop, qint32 aWidth, qint32 aHeight);

    // In Units. While the component is read, a written value is kept as a whole number without conversion:
    // older definitions held screen pixels there, which ConvertVersion converts.
    float Left() const { return FromMMThousandths(mmLeft_, reportengine::kHorizontal); }
    float Top() const { return FromMMThousandths(mmTop_, reportengine::kVertical); }
    float Width() const { return FromMMThousandths(mmWidth_, reportengine::kHorizontal); }
    float Height() const { return FromMMThousandths(mmHeight_, reportengine::kVertical); }
    void SetLeft(float value);
    void SetTop(float value);
    void SetWidth(float value);
    void SetHeight(float value);
    void SetBoundsInUnits(float aLeft, float aTop, float aWidth, float aHeight);

    // In whole screen pixels.
    qint32 spLeft() const { return ToScreenPixels(mmLeft_, reportengine::kHorizontal); }
    qint32 spTop() const { return ToScreenPixels(mmTop_, reportengine::kVertical); }
    qint32 spWidth() const { return ToScreenPixels(mmWidth_, reportengine::kHorizontal); }
    qint32 spHeight() const { return ToScreenPixels(mmHeight_, reportengine::kVertical); }
    void SetspLeft(qint32 value);
    void SetspTop(qint32 value);
    void SetspWidth(qint32 value);
    void SetspHeight(qint32 value);
    void SetSpBounds(qint32 aLeft, qint32 aTop, qint32 aWidth, qint32 aHeight);
    // The bounds with each edge in whole screen pixels.
    reportengine::Rect GetPixelBounds() const;
    // (0, 0, spWidth, spHeight).
    virtual reportengine::Rect GetPrintRect() const;

    float FromMMThousandths(qint32 value, int axis) const;
    qint32 ToMMThousandths(float value, int axis) const;

    TppUnitType Units() const { return units_; }
    virtual void SetUnits(TppUnitType value) { units_ = value; }
    bool ParentWidth() const { return parentWidth_; }
    bool ParentHeight() const { return parentHeight_; }
    virtual void SetParentWidth(bool value) { parentWidth_ = value; }
    virtual void SetParentHeight(bool value) { parentHeight_ = value; }

    // ---- appearance
    TAlignment Alignment() const { return alignment_; }
    virtual void SetAlignment(TAlignment value);
    TppTextAlignment TextAlignment() const { return textAlignment_; }
    // Full justification only where the component can do it.
    virtual void SetTextAlignment(TppTextAlignment value);
    bool AutoSize() const { return autoSize_; }
    virtual void SetAutoSize(bool value);
    quint32 Color() const { return color_; }
    virtual void SetColor(quint32 value);
    bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool value);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value);
    bool WordWrap() const { return wordWrap_; }
    virtual void SetWordWrap(bool value);
    bool ForceJustifyLastLine() const { return forceJustifyLastLine_; }
    virtual void SetForceJustifyLastLine(bool value);
    bool ReprintOnOverFlow() const { return reprintOnOverFlow_; }
    virtual void SetReprintOnOverFlow(bool value);
    // Shifting with the parent and stretching with it exclude each other: setting one clears the other.
    bool ShiftWithParent() const { return shiftWithParent_; }
    virtual void SetShiftWithParent(bool value);
    bool StretchWithParent() const { return stretchWithParent_; }
    virtual void SetStretchWithParent(bool value);
    TppFont* Font() const { return font_.get(); }
    // Takes the given font's attributes; the component keeps its own font.
    virtual void SetFont(TppFont* value);
    virtual void GetBackgroundColor(quint32& aColor, bool& aTransparent) const;
    virtual void SetBackgroundColor(quint32 aColor, bool aTransparent);
    virtual void GetFontColor(quint32& aColor, bool& aTransparent) const;
    virtual void SetFontColor(quint32 aColor, bool aClear);
    virtual void SetPenWidth(int aWidth) {}

    // ---- caption and text
    virtual QString GetCaption();
    virtual void SetCaption(const QString& value);
    virtual QString GetText() { return text_; }
    virtual void SetText(const QString& value);
    const QString& Caption() const { return caption_; }
    QString DataField() const { return dataField_; }
    // Only data-aware components keep a field.
    virtual void SetDataField(const QString& value);

    // ---- data
    TppDataPipeline* DataPipeline() const { return dataPipeline_; }
    virtual TppDataPipeline* GetDataPipeline() const { return dataPipeline_; }
    // A two-way link: a freed pipeline leaves the component without one.
    virtual void SetDataPipeline(TppDataPipeline* value);
    // The pipeline's name as a definition gave it, resolved after loading.
    QString DataPipelineName;
    // The component's field can be read now; a pipeline that fails while asked counts as no data.
    virtual bool IsDataAvailable();
    // The type of the component's field that its draw command carries, while data is available.
    virtual TppDataType DrawCommandDataType();
    virtual void ResolvePipelineReferences(TppDataPipelineList* aList);
    virtual void ReplacePipeline(TppDataPipeline* aNewPipeline, const QString& aOldUserName);
    virtual void RenameDataField(TppDataPipeline* aPipeline, const QString& aOldName, const QString& aNewName);
    virtual void GetDataPipelines(std::vector<TppDataPipeline*>& aList);
    virtual QString GetDescription() { return GetUserName(); }
    virtual QString GetClassDescription() { return ClassName(); }
    virtual QString GetDefaultPropHint();
    QString DefaultPropName() const { return defaultPropName_; }
    reportengine::TppPropEditType DefaultPropEditType() const { return defaultPropEditType_; }

    // ---- what a class can do
    virtual bool CanFullJustify() const { return false; }
    virtual bool SupportsColor() const { return true; }
    virtual bool SupportsFontColor() const { return true; }
    virtual bool IsDataAware() const { return false; }
    virtual bool RecomputesOnOverFlow() const { return false; }
    virtual bool CanDrillDown() const { return true; }
    virtual const reportengine::PrinterResolution* GetPrinter() const { return nullptr; }
    virtual bool IsReportPrinting() const { return false; }

    // ---- a generation step
    bool DrawComponent() const { return drawComponent_; }
    void SetDrawComponent(bool value) { drawComponent_ = value; }
    bool GenerationComplete() const { return generationComplete_; }
    void SetGenerationComplete(bool value) { generationComplete_ = value; }
    bool OutOfSpace() const { return outOfSpace_; }
    void SetOutOfSpace(bool value) { outOfSpace_ = value; }
    bool OverFlow() const { return overFlow_; }
    void SetOverFlow(bool value) { overFlow_ = value; }
    qint32 SpaceUsed() const { return spaceUsed_; }
    virtual void SetSpaceUsed(qint32 value) { spaceUsed_ = value; }
    bool ResetOnCompute() const { return resetOnCompute_; }
    virtual void AssignResetOnCompute(bool value) { resetOnCompute_ = value; }
    virtual void SetResetOnCompute() { resetOnCompute_ = true; }
    // Where the component lands on the page in this step, in thousandths of a millimetre.
    reportengine::Rect PrintPosition;

    virtual void InitGeneration();
    virtual void StartGeneration() {}
    virtual void EndGeneration() {}
    virtual void StartPage() {}
    virtual void Compute() {}
    virtual void ReleaseLookAhead() {}
    // A component whose generation is complete is not drawn again on the next page.
    virtual void ClearDrawComponent();
    virtual void MarkForReprint();
    virtual void ResetOverFlow();
    // One generation step for the current band occurrence: where the component goes, whether it fits and how
    // much room it takes; the component kinds make it.
    virtual void Print() {}
    // Draws the component on the page when it is visible and due.
    virtual void Generate(TppPage* aPage);
    virtual void CreateDrawCommand(TppPage* aPage);
    virtual void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand);
    virtual void DrawCommandClick(reportengine::EngineObject* aDrawCommand);
    // OnPrint, then event 32.
    void DoOnPrint();

    // Converts what an older definition held; version numbers are the version times 1000.
    virtual void ConvertVersion(int aVersion);
    // Streaming: a data-aware component learns its pipeline's name before its properties are read; the
    // geometry travels in thousandths of a millimetre.
    void ReadState(reportengine::ComponentReader& reader) override;
    void DefineProperties(reportengine::Filer& filer) override;
    // What older definitions held, read from their streams.
    QString DataSource;
    QString ReportField;

    // ---- events
    std::function<void(reportengine::EngineObject* Sender)> OnPrint;
    TppDrawCommandEvent OnDrawCommandCreate;
    TppDrawCommandEvent OnDrawCommandClick;

    int ZOrder = 0;
    bool LookupPipeline = false;

    void Notify(TppCommunicator* aCommunicator, int aOperation) override;
    // Showing live data again announces the pipeline link again.
    void DesignStateChanged(quint16 flags) override;

protected:
    ~TppPrintable() override;
    void Dismantle() override;
    // The field's alias in the pipeline, else the field name.
    QString FieldCaption() const;
    virtual void SizeChanged() {}
    virtual void BoundsChanged() {}
    virtual void FontChanged() { SizeChanged(); }
    // Tells the container and the report that generation state is stale; nothing here.
    virtual void LayoutChanged() {}
    bool IsReadingOrLoading() const { return ComponentState() & (reportengine::csReading | reportengine::csLoading); }
    // Set by a concrete class: the draw command kind it makes.
    void SetDrawCommandClass(const reportengine::EngineClass* value) { drawCommandClass_ = value; }
    void SetDefaultProp(const QString& name, reportengine::TppPropEditType editType) {
        defaultPropName_ = name;
        defaultPropEditType_ = editType;
    }
    // Stores without the limits of a container.
    void StoreBounds(qint32 aLeft, qint32 aTop, qint32 aWidth, qint32 aHeight);

private:
    qint32 ToScreenPixels(qint32 value, int axis) const;
    // While reading: the whole number, unconverted; else converted from Units and set through the setter.
    void SetInUnits(void (TppPrintable::*setter)(qint32), qint32& field, float value, int axis);

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = false;
    QString caption_;
    quint32 color_ = 0xFFFFFF;
    QString dataField_;
    reportengine::TppPropEditType defaultPropEditType_ = reportengine::kPropEditText;
    QString defaultPropName_;
    TppDataPipeline* dataPipeline_ = nullptr;
    const reportengine::EngineClass* drawCommandClass_ = nullptr;
    bool drawComponent_ = false;
    reportengine::EnginePtr<TppFont> font_;
    bool forceJustifyLastLine_ = false;
    bool generationComplete_ = false;
    qint32 mmHeight_ = 0;
    qint32 mmLeft_ = 0;
    bool outOfSpace_ = false;
    bool overFlow_ = false;
    bool parentHeight_ = false;
    bool parentWidth_ = false;
    bool reprintOnOverFlow_ = false;
    bool resetOnCompute_ = false;
    bool shiftWithParent_ = false;
    qint32 spaceUsed_ = 0;
    bool stretchWithParent_ = false;
    QString text_;
    TppTextAlignment textAlignment_ = taLeftJustified;
    qint32 mmTop_ = 0;
    bool transparent_ = false;
    TppUnitType units_ = utInches;
    bool visible_ = true;
    qint32 mmWidth_ = 0;
    bool wordWrap_ = false;
};

// Reaches a printable's properties and events by name; names it does not know pass to the cacheable's.
class TraTppPrintableRTTI : public TraDescription<TraTppPrintableRTTI, TraTppCacheableRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    void GetEventList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};
