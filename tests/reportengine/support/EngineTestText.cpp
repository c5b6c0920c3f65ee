// The page generator tests' text component.
#include "reportengine/support/EngineTestText.h"

#include "reportengine/core/ppBandsCustom.h"
#include "reportengine/core/ppDrwCmd.h"

const reportengine::EngineClass& EngineTestText::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("EngineTestText"), &TppComponent::StaticClass());
    return cls;
}

EngineTestText::EngineTestText(reportengine::EngineComponent* owner) : TppComponent(owner) {
    SetDrawCommandClass(&TppDrawText::StaticClass());
}

void EngineTestText::Print() {
    // With no custom band, or when the component isn't drawn or isn't visible, it finishes without
    // a position and without using space.
    const auto* band = dynamic_cast<const TppCustomBand*>(Band());
    if (!band || !DrawComponent() || !Visible()) {
        SetGenerationComplete(true);
        return;
    }
    const qint32 left = band->PrintLeft + mmLeft();
    // When the band continues from an earlier page, PartialAdjustment is subtracted so that
    // components move up by the part already generated.
    const qint32 top = band->PrintTop + mmTop() - (band->PartialGeneration ? band->PartialAdjustment : 0);
    // Only dynamic bands check the fit, with one thousandth of tolerance. Top 262000 and height
    // 4500 end at 266500, which is past a PageBottom of 266000 + 1, so the component runs out of
    // space and is not marked complete.
    if (band->PrintHeight() == phDynamic && top + mmHeight() > band->PageBottom + 1) {
        SetOutOfSpace(true);
        return;
    }
    PrintPosition = {left, top, left + mmWidth(), top + mmHeight()};
    SetSpaceUsed(mmHeight());
    SetGenerationComplete(true);
}

void EngineTestText::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppComponent::PropertiesToDrawCommand(aDrawCommand);
    auto* text = static_cast<TppDrawText*>(aDrawCommand);
    text->Left = PrintPosition.Left;
    text->Top = PrintPosition.Top;
    text->Width = PrintPosition.Right - PrintPosition.Left;
    text->Height = PrintPosition.Bottom - PrintPosition.Top;
    // TextSource is called when the command is filled, not when the component is printed. Without
    // it, the component's own text is used.
    text->Text = TextSource ? TextSource() : GetText();
}

EngineTestText* AddEngineTestText(TppBand* band, const QString& name, qint32 height, std::function<QString()> text) {
    auto* component = new EngineTestText(band->Owner());
    component->SetUserName(name);
    component->SetBand(band);
    component->SetmmWidth(50800);
    component->SetmmHeight(height);
    component->TextSource = std::move(text);
    return component;
}
