// The text file device ("TextFile"): the texts their components mark for saving, one line for each band print,
// as comma-separated, tab-separated, fixed-length or handler-shaped records.
#pragma once

#include "reportengine/core/ppFilDev.h"
#include "reportengine/core/ppTypes.h"

#include <functional>

class TppDrawText;

class TppTextFileDevice : public TppFileDevice {
    REPORTENGINE_CLASS(TppTextFileDevice)
public:
    // Called for every field before it joins its line; the handler may change the text.
    using TppSaveFieldEvent =
        std::function<void(TppTextFileDevice* Sender, reportengine::EngineObject* TextComponent, QString& Text)>;

    explicit TppTextFileDevice(reportengine::EngineComponent* owner) : TppFileDevice(owner) {}

    QString DeviceName() const override { return QStringLiteral("TextFile"); }
    QString DefaultExtension() const override { return QStringLiteral("txt"); }
    QString FileFilter() const override { return QStringLiteral("Text files|*.TXT|All files|*.*"); }
    QString Description(int aLanguageIndex) const override;

    TppFileType FileType() const { return fileType_; }
    // Only while not busy.
    void SetFileType(TppFileType value);

    void StartJob() override;
    void EndJob() override;
    void ReceivePage(TppPage& page) override;
    // The page's saved texts, sorted by band print and save number, one line for each band print.
    void WritePage(const TppPage& page);

    TppSaveFieldEvent OnSaveField;

    // Where the field the handler is given stands.
    bool FirstFieldOfPage() const { return state_.firstFieldOfPage; }
    bool FirstFieldOfLine() const { return state_.firstFieldOfLine; }
    bool LastFieldOfLine() const { return state_.lastFieldOfLine; }
    bool LastLineOfPage() const { return state_.lastLineOfPage; }
    bool FirstLineOfReport() const { return state_.firstLineOfReport; }
    bool LastLineOfReport() const { return state_.lastLineOfReport; }
    int FieldCount() const { return state_.fieldCount; }
    int LineCount() const { return state_.lineCount; }

protected:
    ~TppTextFileDevice() override = default;

private:
    struct LineState {
        bool firstFieldOfPage = false;
        bool firstFieldOfLine = false;
        bool lastFieldOfLine = false;
        bool lastLineOfPage = false;
        bool firstLineOfReport = false;
        bool lastLineOfReport = false;
        int fieldCount = 0;
        int lineCount = 0;
    };

    // The field's text as the file type shapes it, then as the handler leaves it.
    QString FieldText(const TppDrawText& field);

    TppFileType fileType_ = ftComma;
    LineState state_;
};
