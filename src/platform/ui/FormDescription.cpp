// The builder of described windows: makes the controls by class name and sets their properties by name.
#include "platform/ui/FormDescription.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Image.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Lists.h"
#include "platform/ui/OwnerDataListView.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/UpDown.h"

#include <cxxabi.h>
#include <QFrame>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

namespace ui {
namespace {

using Factory = std::function<TControl*(QWidget* parent)>;

// Each built-in class maps to a factory from this template: it constructs T under the given parent
// and hands it back as a TControl, so T must derive from TControl and take a QWidget* parent.
template <class T>
Factory Make() {
    return [](QWidget* parent) -> TControl* { return new T(parent); };
}

// The table is a function-local static, built on first use. RegisterFormClass writes into it with
// operator[], so a library's class of the same name replaces a built-in entry rather than being
// added beside it.
std::map<QString, Factory>& Factories() {
    static std::map<QString, Factory> factories = {
        {QStringLiteral("TButton"), Make<TButton>()},
        {QStringLiteral("TCheckBox"), Make<TCheckBox>()},
        {QStringLiteral("TEdit"), Make<TEdit>()},
        {QStringLiteral("TGroupBox"), Make<TGroupBox>()},
        {QStringLiteral("TLabel"), Make<TLabel>()},
        {QStringLiteral("TMemo"), Make<TMemo>()},
        {QStringLiteral("TPanel"), Make<TPanel>()},
        {QStringLiteral("TRadioButton"), Make<TRadioButton>()},
        {QStringLiteral("TComboBox"), Make<TComboBox>()},
        {QStringLiteral("TCheckListBox"), Make<TCheckListBox>()},
        {QStringLiteral("TListBox"), Make<TListBox>()},
        {QStringLiteral("TListView"), Make<TListView>()},
        {QStringLiteral("TOwnerDataListView"), Make<TOwnerDataListView>()},
        {QStringLiteral("TTreeView"), Make<TTreeView>()},
        {QStringLiteral("TImage"), Make<TImage>()},
        {QStringLiteral("TSplitter"), Make<TSplitter>()},
        {QStringLiteral("TPageControl"), Make<TPageControl>()},
        {QStringLiteral("TStatusBar"), Make<TStatusBar>()},
        {QStringLiteral("TStringGrid"), Make<TStringGrid>()},
        {QStringLiteral("TProgressBar"), Make<TProgressBar>()},
        {QStringLiteral("TScrollBar"), Make<TScrollBar>()},
        {QStringLiteral("TUpDown"), Make<TUpDown>()},
        // A tab sheet's parent is its page control.
        {QStringLiteral("TTabSheet"),
         [](QWidget* parent) -> TControl* {
             // A tab sheet can only be made under a TPageControl; any other parent, or a null one,
             // fails the cast and raises before anything is constructed.
             auto* pages = dynamic_cast<TPageControl*>(parent);
             if (!pages) throw Exception(QStringLiteral("a tab sheet needs a page control as its parent"));
             return new TTabSheet(pages);
         }},
    };
    return factories;
}

// One caption setter per class name, keyed by the row's class name rather than the control's
// dynamic type; a later registration for the same name replaces the earlier one.
std::map<QString, FormCaptionSetter>& RegisteredCaptions() {
    static std::map<QString, FormCaptionSetter> captions;
    return captions;
}

// A multimap because several libraries may handle a property of the same name. Entries with one
// key keep the order they were registered in, and SetProperties tries them in that order.
std::multimap<QString, FormPropertySetter>& RegisteredProperties() {
    static std::multimap<QString, FormPropertySetter> properties;
    return properties;
}

// Every refusal is prefixed with the control's name, e.g. "OkButton: unknown value mrMaybe", so
// the message points at the row. AddControls sets the name before any property is applied, which
// is what gives the prefix its value.
[[noreturn]] void Refuse(const TControl& control, const QString& what) {
    throw Exception(control.Name() + QStringLiteral(": ") + what);
}

// Casts to the class that owns the property. A control of another class raises naming the
// property, not the class: "Sorted" on a TEdit named Field1 gives "Field1: has no property
// Sorted".
template <class T>
T& As(TControl& control, const QString& property) {
    auto* typed = dynamic_cast<T*>(&control);
    if (!typed) Refuse(control, QStringLiteral("has no property ") + property);
    return *typed;
}

// Only the exact, case-sensitive words True and False are accepted; "true" or "1" raises.
bool Bool(const TControl& control, const QString& value) {
    if (value == QStringLiteral("True")) return true;
    if (value == QStringLiteral("False")) return false;
    Refuse(control, QStringLiteral("not a Boolean: ") + value);
}

// An enumeration value by its framework name.
template <class E>
E Named(const TControl& control, const std::map<QString, E>& names, const QString& value) {
    // The lookup is exact and case-sensitive; a name missing from the table raises "unknown value"
    // instead of falling back to a default.
    const auto found = names.find(value);
    if (found == names.end()) Refuse(control, QStringLiteral("unknown value ") + value);
    return found->second;
}

// The values the descriptions use so far; a window that needs another adds it here.
const std::map<QString, TColor> kColors = {{QStringLiteral("clWhite"), clWhite},
                                           {QStringLiteral("clBtnFace"), clBtnFace}};
// Modal results are looked up as plain ints, since that is the type SetModalResult receives here.
const std::map<QString, int> kModalResults = {
    {QStringLiteral("mrOk"), mrOk},         {QStringLiteral("mrCancel"), mrCancel}, {QStringLiteral("mrNext"), mrNext},
    {QStringLiteral("mrBack"), mrBack},     {QStringLiteral("mrYes"), mrYes},       {QStringLiteral("mrNo"), mrNo},
    {QStringLiteral("mrIgnore"), mrIgnore}, {QStringLiteral("mrAll"), mrAll}};
// ScrollBars, BevelOuter and Font.Style each accept a single name so far; any other name is
// refused by Named.
const std::map<QString, TScrollStyle> kScrollStyles = {{QStringLiteral("ssVertical"), ssVertical}};
const std::map<QString, TBevelCut> kBevels = {{QStringLiteral("bvNone"), bvNone}};
const std::map<QString, TAlign> kAligns = {
    {QStringLiteral("alNone"), alNone}, {QStringLiteral("alTop"), alTop},     {QStringLiteral("alBottom"), alBottom},
    {QStringLiteral("alLeft"), alLeft}, {QStringLiteral("alRight"), alRight}, {QStringLiteral("alClient"), alClient}};
const std::map<QString, TAlignment> kAlignments = {{QStringLiteral("taLeftJustify"), taLeftJustify},
                                                   {QStringLiteral("taCenter"), taCenter},
                                                   {QStringLiteral("taRightJustify"), taRightJustify}};
const std::map<QString, TFontStyle> kFontStyles = {{QStringLiteral("fsBold"), fsBold}};
const std::map<QString, TUDOrientation> kUpDownOrientations = {{QStringLiteral("udHorizontal"), udHorizontal},
                                                               {QStringLiteral("udVertical"), udVertical}};
const std::map<QString, TScrollBarKind> kScrollBarKinds = {{QStringLiteral("sbHorizontal"), sbHorizontal},
                                                           {QStringLiteral("sbVertical"), sbVertical}};

// Picture bytes keyed by the name a row writes after "Picture=". A second registration under the
// same name replaces the bytes.
std::map<QString, QByteArray>& FormPictures() {
    static std::map<QString, QByteArray> pictures;
    return pictures;
}

// Checks run in a fixed order: the control must be a TImage, the name must be registered, and the
// extension must be known. The extension test is case-insensitive, so "Logo.JPG" lowers to ".jpg"
// and loads as a TJPEGImage.
void SetPicture(TControl& control, const QString& name) {
    auto& image = As<TImage>(control, QStringLiteral("Picture"));
    const auto found = FormPictures().find(name);
    if (found == FormPictures().end()) Refuse(control, QStringLiteral("no picture ") + name);
    const QString lower = name.toLower();
    std::unique_ptr<TGraphic> graphic;
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        graphic = std::make_unique<TJPEGImage>();
    else if (lower.endsWith(QLatin1String(".bmp"))) graphic = std::make_unique<TBitmap>();
    else Refuse(control, QStringLiteral("unknown kind of picture ") + name);
    // Refuse never returns, so graphic is non-null by the time it is loaded.
    graphic->LoadFromBytes(found->second);
    // The unique_ptr keeps ownership of the loaded graphic until this function returns; the
    // picture receives only the pointer.
    image.Picture().SetGraphic(graphic.get());
}

// The value must convert wholly to an int: "12" gives 12, while "12px" or a number beyond int's
// range leaves ok false and raises.
int Number(const TControl& control, const QString& value) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok) Refuse(control, QStringLiteral("not a number: ") + value);
    return number;
}

// A borderless memo shows its text flush with its edges, like a label that can take the focus.
void SetMemoBorder(TMemo& memo, bool border) {
    // A bordered memo gets a styled frame and a 4-pixel document margin; a borderless one gets
    // neither, so its text starts at the memo's edge.
    memo.setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
    memo.document()->setDocumentMargin(border ? 4 : 0);
}

using Setter = std::function<void(TControl& control, const QString& value)>;

// Built once and never changed. A property shared by several classes tries the specific classes by
// dynamic_cast in turn and ends with As, so a control of none of them raises "has no property"
// naming that property.
const std::map<QString, Setter>& Setters() {
    static const std::map<QString, Setter> setters = {
        {QStringLiteral("Color"), [](TControl& c, const QString& v) { c.SetColor(Named(c, kColors, v)); }},
        {QStringLiteral("Align"), [](TControl& c, const QString& v) { c.SetAlign(Named(c, kAligns, v)); }},
        {QStringLiteral("Alignment"),
         [](TControl& c, const QString& v) {
             // Alignment applies to panels, then labels; any other class raises.
             if (auto* panel = dynamic_cast<TPanel*>(&c)) panel->SetAlignment(Named(c, kAlignments, v));
             else As<TLabel>(c, QStringLiteral("Alignment")).SetAlignment(Named(c, kAlignments, v));
         }},
        {QStringLiteral("Font.Height"), [](TControl& c, const QString& v) { c.Font().SetHeight(Number(c, v)); }},
        {QStringLiteral("Picture"), SetPicture},
        {QStringLiteral("BorderWidth"),
         [](TControl& c, const QString& v) {
             // BorderWidth is a panel property only.
             As<TPanel>(c, QStringLiteral("BorderWidth")).SetBorderWidth(Number(c, v));
         }},
        {QStringLiteral("Visible"), [](TControl& c, const QString& v) { c.SetVisible(Bool(c, v)); }},
        {QStringLiteral("TabStop"), [](TControl& c, const QString& v) { c.SetTabStop(Bool(c, v)); }},
        {QStringLiteral("Font.Style"),
         [](TControl& c, const QString& v) {
             // Font.Style takes a comma list with empty parts skipped, so an empty value clears
             // every style. The set is applied only after all names parse, so "fsBold, fsItalic"
             // raises at fsItalic and leaves the font untouched.
             TFontStyles styles;
             for (const QString& style : v.split(u',', Qt::SkipEmptyParts))
                 styles.Include(Named(c, kFontStyles, style.trimmed()));
             c.Font().SetStyle(styles);
         }},
        {QStringLiteral("AutoSize"),
         [](TControl& c, const QString& v) {
             // AutoSize tries an image first, then a label.
             if (auto* image = dynamic_cast<TImage*>(&c)) image->SetAutoSize(Bool(c, v));
             else As<TLabel>(c, QStringLiteral("AutoSize")).SetAutoSize(Bool(c, v));
         }},
        {QStringLiteral("WordWrap"),
         [](TControl& c, const QString& v) {
             // WordWrap tries a memo first, then a label.
             if (auto* memo = dynamic_cast<TMemo*>(&c)) memo->SetWordWrap(Bool(c, v));
             else As<TLabel>(c, QStringLiteral("WordWrap")).SetWordWrap(Bool(c, v));
         }},
        {QStringLiteral("Default"),
         [](TControl& c, const QString& v) { As<TButton>(c, QStringLiteral("Default")).SetDefault(Bool(c, v)); }},
        {QStringLiteral("Cancel"),
         [](TControl& c, const QString& v) { As<TButton>(c, QStringLiteral("Cancel")).SetCancel(Bool(c, v)); }},
        {QStringLiteral("ModalResult"),
         [](TControl& c, const QString& v) {
             // ModalResult is a button property; its value must be one of the mr names in
             // kModalResults.
             As<TButton>(c, QStringLiteral("ModalResult")).SetModalResult(Named(c, kModalResults, v));
         }},
        {QStringLiteral("BevelOuter"),
         [](TControl& c, const QString& v) {
             // BevelOuter is a panel property only.
             As<TPanel>(c, QStringLiteral("BevelOuter")).SetBevelOuter(Named(c, kBevels, v));
         }},
        {QStringLiteral("ReadOnly"),
         [](TControl& c, const QString& v) {
             // ReadOnly tries an edit first, then a memo.
             if (auto* edit = dynamic_cast<TEdit*>(&c)) edit->SetReadOnly(Bool(c, v));
             else As<TMemo>(c, QStringLiteral("ReadOnly")).SetReadOnly(Bool(c, v));
         }},
        {QStringLiteral("ScrollBars"),
         [](TControl& c, const QString& v) {
             // ScrollBars is a memo property only.
             As<TMemo>(c, QStringLiteral("ScrollBars")).SetScrollBars(Named(c, kScrollStyles, v));
         }},
        {QStringLiteral("BorderStyle"),
         [](TControl& c, const QString& v) {
             // The value is checked before the class, so "bsSizeable" raises "unknown value" on
             // any control, while "bsSingle" on a label raises "has no property BorderStyle".
             if (v != QStringLiteral("bsNone") && v != QStringLiteral("bsSingle"))
                 Refuse(c, QStringLiteral("unknown value ") + v);
             // A panel takes the border style itself; a memo translates it into a frame through
             // SetMemoBorder.
             if (auto* panel = dynamic_cast<TPanel*>(&c))
                 panel->SetBorderStyle(v == QStringLiteral("bsSingle") ? bsSingle : bsNone);
             else SetMemoBorder(As<TMemo>(c, QStringLiteral("BorderStyle")), v == QStringLiteral("bsSingle"));
         }},
        {QStringLiteral("Sorted"),
         [](TControl& c, const QString& v) { As<TListBox>(c, QStringLiteral("Sorted")).SetSorted(Bool(c, v)); }},
        {QStringLiteral("MultiSelect"),
         [](TControl& c, const QString& v) {
             // MultiSelect tries TListView, then TOwnerDataListView, then TListBox, whose As call
             // raises for any other class.
             if (auto* view = dynamic_cast<TListView*>(&c)) view->SetMultiSelect(Bool(c, v));
             else if (auto* rows = dynamic_cast<TOwnerDataListView*>(&c)) rows->SetMultiSelect(Bool(c, v));
             else As<TListBox>(c, QStringLiteral("MultiSelect")).SetMultiSelect(Bool(c, v));
         }},
        {QStringLiteral("HideSelection"),
         [](TControl& c, const QString& v) {
             // HideSelection tries an owner-data list view first, then a TListView.
             if (auto* rows = dynamic_cast<TOwnerDataListView*>(&c)) rows->SetHideSelection(Bool(c, v));
             else As<TListView>(c, QStringLiteral("HideSelection")).SetHideSelection(Bool(c, v));
         }},
        {QStringLiteral("Kind"),
         [](TControl& c, const QString& v) {
             // Kind applies only to scroll bars, with sbHorizontal or sbVertical.
             As<TScrollBar>(c, QStringLiteral("Kind")).SetKind(Named(c, kScrollBarKinds, v));
         }},
        {QStringLiteral("Orientation"),
         [](TControl& c, const QString& v) {
             // Orientation applies only to up-down controls.
             As<TUpDown>(c, QStringLiteral("Orientation")).SetOrientation(Named(c, kUpDownOrientations, v));
         }},
        {QStringLiteral("Position"),
         [](TControl& c, const QString& v) {
             // Position is set only on scroll bars; an up-down row naming Position raises.
             As<TScrollBar>(c, QStringLiteral("Position")).SetPosition(Number(c, v));
         }},
        {QStringLiteral("PasswordChar"),
         [](TControl& c, const QString& v) {
             // Only the first character is used, so "**" sets '*'; an empty value sets a null
             // QChar.
             As<TEdit>(c, QStringLiteral("PasswordChar")).SetPasswordChar(v.isEmpty() ? QChar() : v[0]);
         }},
    };
    // The same table serves every window; it is never modified after construction.
    return setters;
}

// A caption setter registered for the row's class name wins. Otherwise the first matching class in
// the chain takes it, edits and memos as their Text. A control of any other class, such as a
// TListBox, ignores the caption without error, even a non-empty one.
void SetCaption(TControl& control, const QString& className, const QString& caption) {
    if (const auto registered = RegisteredCaptions().find(className); registered != RegisteredCaptions().end())
        registered->second(control, caption);
    else if (auto* label = dynamic_cast<TLabel*>(&control)) label->SetCaption(caption);
    else if (auto* button = dynamic_cast<TButton*>(&control)) button->SetCaption(caption);
    else if (auto* check = dynamic_cast<TCheckBox*>(&control)) check->SetCaption(caption);
    else if (auto* radio = dynamic_cast<TRadioButton*>(&control)) radio->SetCaption(caption);
    else if (auto* panel = dynamic_cast<TPanel*>(&control)) panel->SetCaption(caption);
    else if (auto* group = dynamic_cast<TGroupBox*>(&control)) group->SetCaption(caption);
    else if (auto* edit = dynamic_cast<TEdit*>(&control)) edit->SetText(caption);
    else if (auto* memo = dynamic_cast<TMemo*>(&control)) memo->SetText(caption);
    else if (auto* sheet = dynamic_cast<TTabSheet*>(&control)) sheet->SetCaption(caption);
}

// Pairs are split on ';', so a value cannot contain ';'. Only the first '=' splits name from
// value, so a value may contain '='. "Default=True; ModalResult=mrOk" yields Default→True and
// ModalResult→mrOk.
void SetProperties(TControl& control, const QString& properties) {
    for (const QString& pair : properties.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        // Only empty parts are skipped. A part of spaces alone, as after a trailing "; ", has no
        // '=' and raises here.
        if (equals < 0) Refuse(control, QStringLiteral("no value in ") + pair.trimmed());
        const QString name = pair.left(equals).trimmed();
        const QString value = pair.mid(equals + 1).trimmed();
        // Registered setters for the name come first, so a library can take a property for its own
        // classes before the built-in setter sees it.
        const auto [first, last] = RegisteredProperties().equal_range(name);
        // any_of stops at the first setter that answers true; only when every one declines does
        // the built-in table get the pair.
        if (std::any_of(first, last, [&](const auto& entry) { return entry.second(control, value); })) continue;
        const auto setter = Setters().find(name);
        // A name known to neither the registered setters nor the built-in table raises.
        if (setter == Setters().end()) Refuse(control, QStringLiteral("unknown property ") + name);
        setter->second(control, value);
    }
}

// An empty parent name means the form itself; any other name is looked up among controls already
// made, so a parent's row must come before its children's.
QWidget* ParentOf(TForm& form, const QString& parent) {
    return parent.isEmpty() ? static_cast<QWidget*>(&form) : form.Find<QWidget>(parent);
}

}  // namespace

// A row that names no member has no fill function and always passes.
bool ControlName::Fill(QWidget& control) const { return !fill_ || fill_(control); }

// Gives an empty string when the row names no member; otherwise gives the member class's readable
// name.
QString ControlName::MemberClass() const {
    if (!memberClass_) return {};
    int status = 0;
    // With a null buffer the demangler allocates the result with malloc, hence the free below. On
    // failure it answers null, and free(nullptr) does nothing.
    char* readable = abi::__cxa_demangle(memberClass_->name(), nullptr, nullptr, &status);
    const QString name = QString::fromUtf8(status == 0 && readable ? readable : memberClass_->name());
    std::free(readable);
    return name;
}

// A later registration under the same name overwrites the bytes.
void RegisterFormPicture(const QString& name, const QByteArray& bytes) { FormPictures()[name] = bytes; }

// Registration replaces any factory of that name, built-in ones included. A call without a caption
// setter leaves an earlier registered one in place.
void RegisterFormClass(const QString& className, FormClassFactory factory, FormCaptionSetter caption) {
    Factories()[className] = std::move(factory);
    if (caption) RegisteredCaptions()[className] = std::move(caption);
}

// emplace appends, so setters for one name are tried in registration order.
void RegisterFormProperty(const QString& name, FormPropertySetter setter) {
    RegisteredProperties().emplace(name, std::move(setter));
}

// Rows are built strictly in order. Each row goes through class lookup, a duplicate-name check,
// construction, naming, filling its member, bounds, properties, an alignment resize and finally
// its caption. A throw stops at that row; controls from earlier rows stay on the form.
void AddControls(TForm& form, const std::vector<ControlRow>& controls) {
    for (const ControlRow& row : controls) {
        const QString& name = row.name.Name();
        const auto factory = Factories().find(row.className);
        // An unknown class raises before anything is constructed for the row.
        if (factory == Factories().end()) throw Exception(name + QStringLiteral(": unknown class ") + row.className);
        // findChild searches the whole tree of the form, so names must be unique across the
        // window, including controls added by an earlier AddControls call.
        if (form.findChild<QWidget*>(name)) throw Exception(name + QStringLiteral(": name used twice"));
        // The parent is resolved only now, so it must come from an earlier row or an earlier call.
        TControl* control = factory->second(ParentOf(form, row.parent));
        // Named before properties are set, so each refusal message carries this control's name.
        control->SetName(name);
        // A member of another class is a mistake in the window's code: its test fails here, before any use.
        if (!row.name.Fill(control->Widget()))
            throw Exception(form.objectName() + QStringLiteral(": control ") + name + QStringLiteral(" is made a ") +
                            row.className + QStringLiteral(" but fills a member of class ") + row.name.MemberClass());
        // Bounds come before properties, so an Align in the properties starts from these bounds.
        control->SetBounds(row.left, row.top, row.width, row.height);
        // Captions after the properties: a label's AutoSize decides whether the caption sizes it.
        SetProperties(*control, row.properties);
        // A control born aligned (a splitter) was stretched by that alignment before the row's took over; the
        // row's size across its own alignment is the one meant.
        if (control->Align() == alTop || control->Align() == alBottom) control->SetHeight(row.height);
        else if (control->Align() == alLeft || control->Align() == alRight) control->SetWidth(row.width);
        // Captions are set last, after any AutoSize property, because AutoSize decides whether the
        // caption resizes a label.
        SetCaption(*control, row.className, row.caption);
    }
}

// The frame is set in full before any control is added: name, caption, border, position, then
// client width and height.
void DescribeForm(TForm& form, const FormFrame& frame, const std::vector<ControlRow>& controls) {
    form.SetName(frame.name);
    form.SetCaption(frame.caption);
    form.SetBorderStyle(frame.borderStyle);
    form.SetPosition(frame.position);
    form.SetClientWidth(frame.clientWidth);
    form.SetClientHeight(frame.clientHeight);
    // Controls whose parent is "" are placed on a form that already has its frame.
    AddControls(form, controls);
}

}  // namespace ui
