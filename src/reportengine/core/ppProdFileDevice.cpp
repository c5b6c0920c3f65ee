// The producer's choice of a file device for a job: a text device for file output, an archive device for
// archive output, each with the dialog's or the report's file name; a text device takes the report's file type
// and passes its fields through the report's save-text handler. The print dialog offers the registered ones.
#include "platform/rtl/StringList.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppFilDev.h"
#include "reportengine/core/ppFilDevText.h"
#include "reportengine/core/ppForms.h"
#include "reportengine/core/ppProd.h"

namespace {

// The registered device class of the name, when it is a file device.
const reportengine::EngineClass* FileDeviceClass(const QString& deviceType) {
    const TppDeviceClass* deviceClass = FindDeviceClass(deviceType);
    if (!deviceClass || !deviceClass->engineClass.InheritsFrom(TppFileDevice::StaticClass())) return nullptr;
    return &deviceClass->engineClass;
}

}  // namespace

TppDevice* TppProducer::CreateFileDevice(const TppCustomPrintDialog* dialog) {
    const reportengine::EngineClass* chosen = FileDeviceClass(dialog ? dialog->DeviceType : DeviceType());
    const bool archiveClass = chosen && chosen->InheritsFrom(TppArchiveDevice::StaticClass());
    const reportengine::EngineClass* deviceClass = nullptr;
    QString fileName;
    if (dialog ? dialog->PrintToFile && chosen : chosen && !archiveClass) {
        deviceClass = chosen;
        fileName = dialog ? dialog->TextFileName : TextFileName();
    } else if (dialog ? dialog->PrintToArchive : archiveClass) {
        deviceClass = &TppArchiveDevice::StaticClass();
        fileName = dialog ? dialog->ArchiveFileName : ArchiveFileName();
    }
    if (!deviceClass) return nullptr;
    auto* device = dynamic_cast<TppFileDevice*>(deviceClass->Create(this));
    if (!device) return nullptr;
    device->LanguageIndex = LanguageIndex();
    device->SetFileName(fileName);
    if (dialog && dialog->PageRequest()) device->AssignPageRequest(*dialog->PageRequest());
    if (auto* textDevice = dynamic_cast<TppTextFileDevice*>(device)) {
        textDevice->SetFileType(TextFileType());
        textDevice->OnSaveField = [this](TppTextFileDevice* sender, reportengine::EngineObject*, QString& text) {
            DoSaveText(sender, text);
        };
    }
    return device;
}

std::vector<TppCustomPrintDialog::FileType> TppProducer::FileDeviceTypes() const {
    std::vector<TppCustomPrintDialog::FileType> types;
    TStringList classes;
    GetDeviceClasses(classes);
    for (int i = 0; i < classes.Count(); ++i) {
        const auto* deviceClass = static_cast<const TppDeviceClass*>(classes.Objects(i));
        if (!deviceClass->engineClass.InheritsFrom(TppFileDevice::StaticClass())) continue;
        // The descriptions belong to the class; an instance answers for it.
        reportengine::EnginePtr<TppFileDevice> device(
            dynamic_cast<TppFileDevice*>(deviceClass->engineClass.Create(nullptr)));
        if (!device) continue;
        types.push_back({deviceClass->DeviceName(), device->Description(LanguageIndex()), device->DefaultExtension(),
                         device->FileFilter(), deviceClass->engineClass.InheritsFrom(TppArchiveDevice::StaticClass())});
    }
    return types;
}
