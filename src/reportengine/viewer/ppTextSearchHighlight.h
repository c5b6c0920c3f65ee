// The text search highlighters: a plain text match is covered by a new text draw command in highlight colours,
// a rich text match is recoloured inside its own command. A registry pairs draw command classes with the
// highlighter that serves them; the engine searches only the commands that have one.
#pragma once

#include "platform/ui/Color.h"
#include "reportengine/core/EngineComponent.h"
#include "reportengine/core/ppDrwCmd.h"

#include <QString>

class TCanvas;
class TppDrawRichText;
class TppTextSearchOccurrence;

class TppTextSearchDrawCommandHighlighter : public reportengine::EngineObject {
    REPORTENGINE_CLASS(TppTextSearchDrawCommandHighlighter)
public:
    TppTextSearchDrawCommandHighlighter() = default;

    // A new draw command over the match, or none when the command itself was changed; the base only checks.
    virtual TppDrawCommand* CreateHighlight(TppDrawCommand* drawCommand, TppTextSearchOccurrence* occurrence,
                                            TCanvas* canvas, const QString& searchText);
    virtual void EraseHighlight(TppDrawCommand* drawCommand, TppTextSearchOccurrence* occurrence, TCanvas* canvas,
                                const QString& searchText);

    // The zoom of the screen device in use.
    double VerticalScale = 1.0;
    double HorizontalScale = 1.0;
    TColor HighlightColor = clHighlight;
    bool CaseSensitive = false;
    bool WholeWord = false;
    bool Transparent = false;
    TColor HighlightTextColor = clHighlightText;

protected:
    ~TppTextSearchDrawCommandHighlighter() override = default;
};

class TppTextSearchHighlighter : public TppTextSearchDrawCommandHighlighter {
    REPORTENGINE_CLASS(TppTextSearchHighlighter)
public:
    TppTextSearchHighlighter() = default;

    TppDrawCommand* CreateHighlight(TppDrawCommand* drawCommand, TppTextSearchOccurrence* occurrence, TCanvas* canvas,
                                    const QString& searchText) override;

protected:
    ~TppTextSearchHighlighter() override = default;
    virtual TppDrawText* CreateHighlightText();
    // Cuts the line up to and including the next match off the rest; false when there is none.
    virtual bool NextMatchInLine(QString& rest, QString& consumed, const QString& searchText);

    // Set during one CreateHighlight; lengths in thousandths of a millimetre, relative to the draw text.
    TppDrawText* drawText_ = nullptr;
    TCanvas* canvas_ = nullptr;
    QString lineText_;
    QString matchedText_;
    int leftOffset_ = 0;
    int topOffset_ = 0;
    int textWidth_ = 0;
    int textHeight_ = 0;
    TppDrawFont font_;

private:
    void CalculateOffset(const QString& before, const QString& after);
    void CalculateSize();
};

// The same highlighter in the system's selection colours.
class TppTextSearchSelectionHighlighter : public TppTextSearchHighlighter {
    REPORTENGINE_CLASS(TppTextSearchSelectionHighlighter)
public:
    TppTextSearchSelectionHighlighter();

protected:
    ~TppTextSearchSelectionHighlighter() override = default;
};

class TppTextSearchRichTextHighlighter : public TppTextSearchDrawCommandHighlighter {
    REPORTENGINE_CLASS(TppTextSearchRichTextHighlighter)
public:
    static constexpr TColor kRichTextHighlightTextColor = TColor(0x00F0FBFF);
    static constexpr TColor kRichTextHighlightBackgroundColor = TColor(0x006A240A);

    TppTextSearchRichTextHighlighter() = default;

    TppDrawCommand* CreateHighlight(TppDrawCommand* drawCommand, TppTextSearchOccurrence* occurrence, TCanvas* canvas,
                                    const QString& searchText) override;
    void EraseHighlight(TppDrawCommand* drawCommand, TppTextSearchOccurrence* occurrence, TCanvas* canvas,
                        const QString& searchText) override;

protected:
    ~TppTextSearchRichTextHighlighter() override = default;

private:
    // Recolours the match inside the command's RTF; when highlighting, the occurrence keeps the colours it had.
    static void Recolour(TppDrawRichText& drawCommand, TColor backgroundColor, TColor textColor,
                         const QString& searchText, TppTextSearchOccurrence& occurrence, bool highlighting);
};

class TppTextSearchDrawCommandHighlightRegistry {
public:
    TppTextSearchDrawCommandHighlightRegistry() = delete;
    static void Register(const reportengine::EngineClass& drawCommandClass,
                         const reportengine::EngineClass& highlighterClass);
    static void UnRegister(const reportengine::EngineClass& drawCommandClass,
                           const reportengine::EngineClass& highlighterClass);
    // The class itself or one of its ancestors is registered.
    static bool IsRegistered(const reportengine::EngineClass& drawCommandClass);
    // The pair of the most general registered class the command is of wins; among equals the last registered.
    static const reportengine::EngineClass& GetHighlighterForDrawCommand(const TppDrawCommand& drawCommand);
    // One instance per highlighter class serves every command.
    static TppTextSearchDrawCommandHighlighter& GetHighlighter(const TppDrawCommand& drawCommand);
    // Frees the instances made so far.
    static void FreeHighlighters();
};
