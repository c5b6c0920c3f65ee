// Feeds arbitrary bytes to the stream converters and to the component reader: every input must end in a
// result or in one of the program's exceptions.
#include "StreamTestClasses.h"
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/EngineFiler.h"

#include <cstdint>

namespace {

template <class Step>
void Guarded(Step step) {
    try {
        step();
    } catch (const Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Guarded([&] { ObjectBinaryToText(bytes); });
    Guarded([&] { ObjectTextToBinary(bytes); });
    Guarded([&] {
        TMemoryStream input;
        input.WriteBuffer(bytes.constData(), bytes.size());
        input.SetPosition(0);
        reportengine::EnginePtr<StreamForm> form(new StreamForm(nullptr));
        reportengine::ComponentReader(input, form.get()).ReadRootComponent(nullptr);
    });
    return 0;
}
