// Feeds arbitrary bytes to the stream converters and to the component reader: every input must end in a
// result or in one of the program's exceptions.
#include "StreamTestClasses.h"
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/EngineFiler.h"

#include <cstdint>

namespace {

void LoadBytes(TMemoryStream& stream, const uint8_t* data, size_t size) {
    stream.WriteBuffer(data, static_cast<qint64>(size));
    stream.SetPosition(0);
}

template <class Step>
void Guarded(Step step) {
    try {
        step();
    } catch (const Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Guarded([&] {
        TMemoryStream input, output;
        LoadBytes(input, data, size);
        ObjectBinaryToText(input, output);
    });
    Guarded([&] {
        TMemoryStream input, output;
        LoadBytes(input, data, size);
        ObjectTextToBinary(input, output);
    });
    Guarded([&] {
        TMemoryStream input;
        LoadBytes(input, data, size);
        reportengine::EnginePtr<StreamForm> form(new StreamForm(nullptr));
        reportengine::ComponentReader(input, form.get()).ReadRootComponent(nullptr);
    });
    return 0;
}
