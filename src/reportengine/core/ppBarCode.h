// The bar-code components: TppCustomBarCode (the symbology settings, the data check and the natural size of the
// symbol), TppBarCode (its data kept in the report) and TppDBBarCode (its data read from a pipeline field). Each
// fills a TppDrawBarCode that encodes and paints the symbol on the device.
#pragma once

#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppDrwCmdBarCode.h"

class TppCustomBarCode : public TppCustomComponent {
    REPORTENGINE_CLASS(TppCustomBarCode)
public:
    explicit TppCustomBarCode(reportengine::EngineComponent* owner);

    // An information box, outside loading and while the report does not print.
    virtual void ShowBarCodeMessage(const QString& text);
    // The data to encode.
    virtual QString GetData() { return data_; }
    // The type's sample data, bar width and switches, in one update.
    virtual void SetBarCodeType(TppBarCodeType value);
    QString GetSampleData() const;
    // The data's validity for the current type; a fault's message is shown when asked. Empty data is invalid
    // silently.
    bool CheckData(const QString& data, bool showMessage = true);

    // While updates are pending neither the size is recalculated nor anything repainted.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

    const QString& AddOnCode() const { return addOnCode_; }
    void SetAddOnCode(const QString& value);
    bool AutoEncode() const { return autoEncode_; }
    void SetAutoEncode(bool value);
    bool AutoSizeFont() const { return autoSizeFont_; }
    void SetAutoSizeFont(bool value);
    TppBarCodeType BarCodeType() const { return barCodeType_; }
    quint32 BarColor() const { return barColor_; }
    void SetBarColor(quint32 value);
    // In Units; stored in thousandths of a millimetre.
    float BarWidth() const { return FromMMThousandths(mmBarWidth_, reportengine::kHorizontal); }
    void SetBarWidth(float value);
    qint32 mmBarWidth() const { return mmBarWidth_; }
    bool BearerBars() const { return bearerBars_; }
    void SetBearerBars(bool value);
    bool CalcCheckDigit() const { return calcCheckDigit_; }
    void SetCalcCheckDigit(bool value);
    const QString& Data() const { return data_; }
    void SetData(const QString& value);
    TppBarCodeOrientation Orientation() const { return orientation_; }
    void SetOrientation(TppBarCodeOrientation value);
    bool PrintHumanReadable() const { return printHumanReadable_; }
    void SetPrintHumanReadable(bool value);
    float WideBarRatio() const { return mmWideBarRatio_ / 25400.0f; }
    void SetWideBarRatio(float value);
    bool CodeOK() const { return codeOK_; }

    // Refused for POSTNET and FIM when switched off.
    void SetAutoSize(bool value) override;
    QString GetCaption() override { return data_; }
    void SetCaption(const QString& value) override { SetData(value); }
    QString GetDescription() override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;
    // "mmBarWidth" and "mmWideBarRatio" carry the width and the ratio.
    void DefineProperties(reportengine::Filer& filer) override;

protected:
    ~TppCustomBarCode() override;
    // AutoSize: the symbol's measured size, left and top kept.
    void SizeChanged() override;
    // A font colour other than the bar colour becomes the bar colour.
    void FontChanged() override;

private:
    void Changed();

    QString addOnCode_;
    bool autoEncode_ = false;
    bool autoSizeFont_ = true;
    TppBarCodeType barCodeType_ = bcCode39;
    quint32 barColor_ = 0;
    qint32 mmBarWidth_ = 254;
    bool bearerBars_ = false;
    bool calcCheckDigit_ = true;
    QString data_ = QStringLiteral("Barcode");
    TppBarCodeOrientation orientation_ = orLeftToRight;
    bool printHumanReadable_ = true;
    qint32 mmWideBarRatio_ = 76200;
    bool codeOK_ = true;
    int updateCount_ = 0;
    bool sizing_ = false;
    reportengine::EnginePtr<TppDrawBarCode> drawCommand_;
};

class TppBarCode : public TppCustomBarCode {
    REPORTENGINE_CLASS(TppBarCode)
public:
    explicit TppBarCode(reportengine::EngineComponent* owner);

protected:
    ~TppBarCode() override;
};

class TppDBBarCode : public TppCustomBarCode {
    REPORTENGINE_CLASS(TppDBBarCode)
public:
    explicit TppDBBarCode(reportengine::EngineComponent* owner);

    bool IsDataAware() const override { return true; }
    // The field's value as text; without data the sample while not printing, else nothing. Setting the caption or
    // the field (outside loading and printing) reloads Data from it.
    QString GetData() override;
    void SetDataField(const QString& value) override;
    void SetCaption(const QString& value) override;

protected:
    ~TppDBBarCode() override;

private:
    void ReloadData();
};

// Reaches the bar-code settings by name; other names go to the component's description.
class TraTppBarCodeRTTI : public TraDescription<TraTppBarCodeRTTI, TraTppComponentRTTI> {
public:
    const reportengine::EngineClass& GetRefClass() const override { return TppBarCode::StaticClass(); }
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};
