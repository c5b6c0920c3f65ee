// The OK, Cancel and Help buttons of the library's dialog forms.
#include "controls/edit/WwDialog.h"

#include "controls/edit/WwCommon.h"
#include "controls/edit/WwIntl.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"

TButton* CreateDialogButton(TForm& form, TwwDialogButtonKind kind) {
    const TwwIntl& intl = TwwIntl::Global();
    const int ppi = Screen->PixelsPerInch();
    TButton* button;
    // Glyph buttons are set to 27 pixels high at 96 ppi and plain ones to 24. Only glyph buttons
    // get their font set here.
    if (intl.OKCancelBitmapped) {
        auto* glyph = new TBitBtn(&form);
        glyph->Margin = 2;
        // Any kind other than OK or Cancel takes the Help glyph.
        glyph->SetKind(kind == dbkOK ? bkOK : kind == dbkCancel ? bkCancel : bkHelp);
        glyph->Layout = blGlyphLeft;
        glyph->NumGlyphs = 2;
        glyph->Spacing = -1;
        glyph->SetWidth(ScaleFrom96Dpi(77, ppi));
        glyph->SetHeight(ScaleFrom96Dpi(27, ppi));
        TFont& font = glyph->Font();
        font.SetColor(clWindowText);
        // The font height is a fixed value and is not scaled by the screen's pixels per inch,
        // unlike the button's width and height.
        font.SetHeight(-11);
        font.SetName(QStringLiteral("MS Sans Serif"));
        font.SetStyle(intl.DialogFontStyle);
        button = glyph;
    } else {
        button = new TButton(&form);
        button->SetWidth(ScaleFrom96Dpi(77, ppi));
        button->SetHeight(ScaleFrom96Dpi(24, ppi));
    }
    // The button is hidden so that the caller can place it before it is seen.
    button->Hide();
    switch (kind) {
        case dbkOK:
            button->SetCaption(intl.BtnOKCaption);
            button->SetModalResult(mrOk);
            break;
        case dbkCancel:
            button->SetCaption(intl.BtnCancelCaption);
            button->SetModalResult(mrCancel);
            button->SetCancel(true);
            break;
        // The Help caption is fixed text rather than a TwwIntl caption, and no modal result is set
        // for it.
        case dbkHelp: button->SetCaption(QStringLiteral("Help")); break;
    }
    return button;
}

int DialogWindowWidth(const TForm& form) {
    constexpr int kDialogFrameWidth = 3;
    // For example, a client width of 300 gives 300 + 2 * 3 = 306.
    return form.ClientWidth() + 2 * kDialogFrameWidth;
}
