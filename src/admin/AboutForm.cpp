// The About window: version facts read once at creation, and the maker's links.
#include "admin/AboutForm.h"

#include "core/util/DvVersionInfo.h"
#include "platform/rtl/SystemFacts.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/StandardIcons.h"
#include "util/DvSystemInfo.h"

#include <QGuiApplication>
#include <QIcon>

namespace {

// The address that both link labels open.
const QString kMakersWebSite = QStringLiteral("https://www.dulvex.example/");

// Falls back to a standard computer icon when the application has no window icon, and is always
// drawn at 32 by 32, the size of ProgramIcon.
QImage ProgramPicture() {
    const QIcon icon = QGuiApplication::windowIcon().isNull() ? ui::StandardIcon(QStyle::SP_ComputerIcon)
                                                              : QGuiApplication::windowIcon();
    return icon.pixmap(32, 32).toImage();
}

}  // namespace

// Builds the controls from the description, then adds the icon and the link behaviour. OnCreate is
// assigned before Loaded runs.
TAboutForm::TAboutForm(std::function<void(const QString& address)> openAddress, QWidget* owner)
    : TForm(owner), openAddress_(std::move(openAddress)) {
    ui::DescribeForm(*this, {"AboutForm", "About Tavorin", bsToolWindow, poScreenCenter, 360, 214},
                     {
                         // name        class      parent left top width height caption  properties
                         {FORM_MEMBER(ProgramIcon), "TImage", "", 16, 16, 32, 32},
                         {FORM_MEMBER(MainLabel), "TLabel", "", 64, 16, 280, 22, "Dulvex Tavorin",
                          "Font.Style=fsBold; Font.Height=-16"},
                         {FORM_MEMBER(VersionLabel), "TLabel", "", 64, 42, 280, 18, ""},
                         {FORM_MEMBER(OS), "TLabel", "", 64, 68, 280, 18, ""},
                         {FORM_MEMBER(MDAC), "TLabel", "", 64, 88, 280, 18, ""},
                         {FORM_MEMBER(Jet), "TLabel", "", 64, 108, 280, 18, ""},
                         {FORM_MEMBER(WebLinkLabel), "TLabel", "", 64, 136, 280, 18, "www.dulvex.example"},
                         {FORM_MEMBER(Label2), "TLabel", "", 64, 156, 280, 18, "support@dulvex.example"},
                         {FORM_MEMBER(OkButton), "TButton", "", 139, 182, 82, 25, "Ok", "Default=True; Cancel=True"},
                     });
    TBitmap icon;
    icon.SetImage(ProgramPicture());
    ProgramIcon->Picture().SetGraphic(&icon);
    // Both labels are drawn as links and open the same address. Label2 shows the support address,
    // but clicking it still opens the web site.
    for (TLabel* link : {WebLinkLabel, Label2}) {
        link->Font().SetColor(clBlue);
        link->setCursor(Qt::PointingHandCursor);
        link->OnClick = [this](QObject*) { WebLinkLabelClick(); };
    }
    OkButton->OnClick = [this](QObject*) { OKButtonClick(); };
    OnCreate = [this](QObject*) { FormCreate(); };
    Loaded();
}

// The version label is cleared first and filled only when the executable's version text can be
// read, so a file without version facts leaves it empty.
void TAboutForm::FormCreate() {
    OS->SetCaption(TDvSystemInfo().GetOSDescription());
    MDAC->SetCaption(QStringLiteral("MDAC version ") + TDvMDACInfo().GetVersionText());
    Jet->SetCaption(QStringLiteral("Jet version ") + TDvJetInfo().GetVersionText());
    VersionLabel->SetCaption(QString());
    if (QString version; GetFileVersionText(rtl::ExeName(), 1, version))
        VersionLabel->SetCaption(QStringLiteral("Version ") + version);
}

// Both links open the web site, where the support address is given as well.
void TAboutForm::WebLinkLabelClick() {
    // Without an opener, a click on a link does nothing.
    if (openAddress_) openAddress_(kMakersWebSite);
}

void TAboutForm::OKButtonClick() { Close(); }
