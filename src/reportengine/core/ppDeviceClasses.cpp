// The device class registry and the device font substitutes.
#include "reportengine/core/ppDeviceClasses.h"

#include "platform/rtl/StringList.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppPrnDev.h"

#include <algorithm>
#include <vector>

namespace {

// Filled at start-up before any report runs and only read afterwards, so it needs no lock. The screen device
// comes first whatever order the units start in, the printer second.
std::vector<const TppDeviceClass*>& RegisteredDeviceClasses() {
    // The initialiser also registers the two built-in engine classes, so the first call to any
    // registry function makes them known exactly once.
    static std::vector<const TppDeviceClass*> classes = [] {
        std::vector<const TppDeviceClass*> builtIn{&TppScreenDevice::DeviceClass(), &TppPrinterDevice::DeviceClass()};
        for (const TppDeviceClass* deviceClass : builtIn) reportengine::RegisterClass(deviceClass->engineClass);
        return builtIn;
    }();
    return classes;
}

}  // namespace

// A null pointer is ignored, and a class already present is not registered again. New classes are
// appended after the built-ins.
void RegisterDeviceClass(const TppDeviceClass* deviceClass) {
    if (!deviceClass) return;
    auto& classes = RegisteredDeviceClasses();
    if (std::find(classes.begin(), classes.end(), deviceClass) != classes.end()) return;
    reportengine::RegisterClass(deviceClass->engineClass);
    classes.push_back(deviceClass);
}

// The engine class is unregistered even when the device class is not in the list. Every copy of
// the pointer is removed from the list.
void UnregisterDeviceClass(const TppDeviceClass* deviceClass) {
    if (!deviceClass) return;
    reportengine::UnregisterClass(deviceClass->engineClass);
    auto& classes = RegisteredDeviceClasses();
    classes.erase(std::remove(classes.begin(), classes.end(), deviceClass), classes.end());
}

// Appends the entries in registry order without clearing `list`, so entries already in it are
// kept. Each entry carries its class as the attached object.
void GetDeviceClasses(TStrings& list) {
    for (const TppDeviceClass* deviceClass : RegisteredDeviceClasses())
        list.AddObject(deviceClass->DeviceName(), const_cast<TppDeviceClass*>(deviceClass));
}

// The name is compared without regard to case. The first match in registry order wins, and null is
// returned when no name matches.
const TppDeviceClass* FindDeviceClass(const QString& deviceName) {
    for (const TppDeviceClass* deviceClass : RegisteredDeviceClasses())
        if (deviceClass->DeviceName().compare(deviceName, Qt::CaseInsensitive) == 0) return deviceClass;
    return nullptr;
}

// The names are compared exactly, including case. So "Courier" becomes "Courier New", while
// "courier", or any name not in the table, is returned unchanged.
QString TppDeviceSubstitutions::SubstituteDeviceFont(const QString& fontName) {
    struct Substitute {
        const char* font;
        const char* substitute;
    };
    static const Substitute kSubstitutes[] = {
        {"Courier", "Courier New"},  {"Fixedsys", "Arial"},    {"Modern", "Arial"}, {"MS Sans Serif", "Arial"},
        {"MS Serif", "Courier New"}, {"Small Fonts", "Arial"}, {"System", "Arial"}, {"Terminal", "Arial"},
    };
    for (const Substitute& entry : kSubstitutes)
        if (fontName == QLatin1String(entry.font)) return QString::fromLatin1(entry.substitute);
    return fontName;
}
