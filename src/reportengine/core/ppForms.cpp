// The engine's form bases and the form-class registry.
#include "reportengine/core/ppForms.h"

#include <algorithm>
#include <vector>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

struct FormClassEntry {
    QString abstractName;
    const EngineClass* formClass;
};

// Used on the main thread only, like the forms.
std::vector<FormClassEntry>& FormClassRegistry() {
    // A function-local static is built on first use, so registrations made during other files'
    // static initialization find it ready.
    static std::vector<FormClassEntry> registry;
    return registry;
}

std::vector<FormClassEntry>::iterator FindFormEntry(const QString& abstractName) {
    std::vector<FormClassEntry>& registry = FormClassRegistry();
    return std::find_if(registry.begin(), registry.end(), [&](const FormClassEntry& entry) {
        // Names compare case-insensitively, so classes whose names differ only in case share one
        // entry.
        return entry.abstractName.compare(abstractName, Qt::CaseInsensitive) == 0;
    });
}

}  // namespace

const EngineClass& TppEngineForm::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppEngineForm"), &EngineComponent::StaticClass());
    return cls;
}

const EngineClass& TppCustomPreviewer::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomPreviewer"), &TppEngineForm::StaticClass());
    return cls;
}

const EngineClass& TppCustomPrintDialog::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomPrintDialog"), &TppEngineForm::StaticClass());
    return cls;
}

const EngineClass& TppCustomCancelDialog::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomCancelDialog"), &TppEngineForm::StaticClass());
    return cls;
}

const EngineClass& TppCustomNoDataDialog::StaticClass() {
    // Its parent is the cancel dialog's class, so a no-data form also counts as a cancel dialog in
    // InheritsFrom checks.
    static const EngineClass cls(QStringLiteral("TppCustomNoDataDialog"), &TppCustomCancelDialog::StaticClass());
    return cls;
}

TppEngineForm::TppEngineForm(EngineComponent* owner) : EngineComponent(owner) {}

TppEngineForm::~TppEngineForm() = default;

void TppEngineForm::Dismantle() {
    // The handler runs before the base teardown, while the form is still whole.
    if (DestroyNotify) DestroyNotify(this);
    EngineComponent::Dismantle();
}

void TppEngineForm::SetLanguageIndex(int index) {
    languageIndex_ = index;
    // LanguageChanged runs on every call, even when the index is the same.
    LanguageChanged();
}

void TppEngineForm::SetReport(TppProducer* report) {
    report_ = report;
    // ReportChanged runs on every call, also when the report is none.
    ReportChanged();
}

void TppEngineForm::DoCancel() {
    if (CancelNotify) CancelNotify(this);
}

void TppCustomCancelDialog::SetStatusText(const QString& text) {
    statusText_ = text;
    StatusTextChanged();
}

int TppCustomCancelDialog::ShowModalAndRun() {
    // Set before the modal run begins, so ModalRun already reads true when the run starts the job.
    modalRun_ = true;
    return RunModalWithStart();
}

void RegisterFormClass(const EngineClass& abstractClass, const EngineClass& formClass) {
    // Removing the old entry first also unregisters its form class from creation by name; the new
    // entry then goes at the end.
    UnregisterFormClass(&abstractClass);
    reportengine::RegisterClass(formClass);
    FormClassRegistry().push_back({abstractClass.Name(), &formClass});
}

void UnregisterFormClass(const EngineClass* abstractClass) {
    if (!abstractClass) return;
    auto entry = FindFormEntry(abstractClass->Name());
    if (entry == FormClassRegistry().end()) return;
    reportengine::UnregisterClass(*entry->formClass);
    FormClassRegistry().erase(entry);
}

const EngineClass* FindFormClass(const EngineClass& abstractClass) {
    auto entry = FindFormEntry(abstractClass.Name());
    return entry == FormClassRegistry().end() ? nullptr : entry->formClass;
}

TppEngineForm* CreateRegisteredForm(const EngineClass& abstractClass, EngineComponent* owner) {
    const EngineClass* formClass = FindFormClass(abstractClass);
    reportengine::EngineObject* created = formClass ? formClass->Create(owner) : nullptr;
    auto* form = dynamic_cast<TppEngineForm*>(created);
    // A created object that is no form, or no form of the abstract class asked for, is freed here,
    // and the caller gets none.
    if (form && form->InheritsFrom(abstractClass)) return form;
    reportengine::EngineObject::FreeObject(created);
    return nullptr;
}
