// The report text file device ("ReportTextFile"): each page as plain text on a grid of fixed-pitch cells, every
// text standing at the cell of its place on the page.
#pragma once

#include "reportengine/core/ppFilDev.h"

class TppReportTextFileDevice : public TppFileDevice {
    REPORTENGINE_CLASS(TppReportTextFileDevice)
public:
    explicit TppReportTextFileDevice(reportengine::EngineComponent* owner) : TppFileDevice(owner) {}

    QString DeviceName() const override { return QStringLiteral("ReportTextFile"); }
    QString DefaultExtension() const override { return QStringLiteral("txt"); }
    QString FileFilter() const override { return QStringLiteral("Text files|*.TXT|All files|*.*"); }
    QString Description(int aLanguageIndex) const override;

    void ReceivePage(TppPage& page) override;
    // GridRows lines of the page's texts, top to bottom and left to right.
    void WritePage(const TppPage& page);

    // The grid from the cell of the grid font, else from GridColumns and GridRows.
    bool AutoGrid = true;
    // The grid font's size from the font of the page's first text, else GridFontSize.
    bool AutoFontSize = true;
    int GridFontSize = 12;
    int GridColumns = 80;
    int GridRows = 66;

    // Of the last page written, in thousandths of a millimetre.
    qint32 CellWidth() const { return cellWidth_; }
    qint32 CellHeight() const { return cellHeight_; }

protected:
    ~TppReportTextFileDevice() override = default;

private:
    struct GridText;

    void ComputeGrid(const TppPage& page, const GridText& first);
    void WriteLine(const QString& line, int lineNo, bool lastPage);

    qint32 cellWidth_ = 0;
    qint32 cellHeight_ = 0;
};
