// TppDrawRichText: rich text on a page, as its RTF bytes and the character range to show. It draws itself,
// formatting the range into its rectangle through TppRTFEngine.
#pragma once

#include "reportengine/core/ppDrwCmd.h"

#include <QByteArray>

class TppPrinterDevice;
class TppScreenDevice;

class TppDrawRichText : public TppDrawCommand {
    REPORTENGINE_CLASS(TppDrawRichText)
public:
    explicit TppDrawRichText(reportengine::EngineComponent* owner);

    // Copies the colour, the range, the transparency and the RTF.
    void Assign(reportengine::EnginePersistent* source) override;
    // On the printer and the screen device: the background unless Transparent, then the range; true even for
    // empty RTF. Any other device draws nothing and is answered false.
    bool Draw(TppDevice* device) override;
    // The base test, the fields, then the RTF: the same size and the same lines, letter case counting.
    bool SameBounds(const TppDrawCommand& other) const override;
    // The RTF as the binary property "RTFStream": a 32-bit little-endian byte count, then the bytes. Reading
    // appends them.
    void DefineProperties(reportengine::Filer& filer) override;

    quint32 Color = 0;
    int EndCharPos = -1;
    QByteArray RichTextStream;
    int StartCharPos = -1;
    bool Transparent = false;

protected:
    ~TppDrawRichText() override;

private:
    bool DrawOnPrinter(TppPrinterDevice& device);
    bool DrawOnScreen(TppScreenDevice& device);
};
