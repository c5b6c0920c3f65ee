// What the text search engine and its highlighters share: the word delimiters, the matching rule (case, whole
// word), the line height of a text's lines and text widths on the search canvas, in a toolbox that a program may
// replace through its registry.
#pragma once

#include <QString>
#include <QStringList>

class TCanvas;
class TppDrawText;
class TppRichEdit;
struct TppDrawFont;

// Options of FindRichText.
enum TppRichTextFindOption : int { rfWholeWord = 1, rfMatchCase = 2 };

class TppTextSearchToolbox {
public:
    virtual ~TppTextSearchToolbox() = default;

    virtual void FillDelimiters(QStringList& list) const;
    // The height of one of the text's lines in thousandths of a millimetre, as drawn at the vertical scale; the
    // canvas is left in the text's font at that scale.
    virtual int CalculateLineHeight(const TppDrawText& drawText, TCanvas* canvas, double verticalScale) const;
    // Pixel width of the text in the canvas's font, tabs expanded without stops.
    virtual int TextWidth(const QString& text, TCanvas& canvas) const;
    // The 1-based position of the first match in the text, 0 for none; answers whether there is one.
    virtual bool FindPosition(const QString& text, const QString& searchText, bool caseSensitive, bool wholeWord,
                              int& position) const;
    // The character position of the first match within start .. start + length of the rich edit, -1 for none.
    virtual int FindRichText(const TppRichEdit& richEdit, const QString& searchText, int start, int length,
                             int options) const;
    // The text with the first (or every) occurrence of old replaced; answers whether anything was replaced.
    virtual bool ReplaceText(const QString& text, const QString& oldText, const QString& newText, bool replaceAll,
                             bool ignoreCase, QString& result) const;
};

// Holds the toolbox in use; the program's own unless another is registered.
class TppTextSearchToolboxRegistry {
public:
    TppTextSearchToolboxRegistry() = delete;
    static void Register(const TppTextSearchToolbox* toolbox);
    static void UnRegister();
    static const TppTextSearchToolbox& GetToolbox();
};

namespace reportengine {

// The thirty one-character word delimiters, in their fixed order.
const QStringList& TextSearchDelimiters();
bool IsTextSearchDelimiter(const QString& text);
// Sets the canvas's font to the text's font under the device substitution, at the given pixel height.
void SetSearchCanvasFont(TCanvas& canvas, const TppDrawFont& font, int pixelHeight);
// The screen's (negative) character height of the font at 100 %.
int ScreenCharacterHeight(const TppDrawFont& font);

}  // namespace reportengine
