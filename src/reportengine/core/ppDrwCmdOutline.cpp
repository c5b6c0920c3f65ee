// The outline's draw command class, registered by name so that archived pages can hold it.
#include "reportengine/core/ppDrwCmdOutline.h"

using reportengine::EngineClass;

namespace {

struct OutlineDrawCommandRegistration {
    OutlineDrawCommandRegistration() { reportengine::RegisterClass(TppOutlineDrawCommand::StaticClass()); }
    ~OutlineDrawCommandRegistration() { reportengine::UnregisterClass(TppOutlineDrawCommand::StaticClass()); }
};
const OutlineDrawCommandRegistration outlineDrawCommandRegistration;

}  // namespace

const EngineClass& TppOutlineDrawCommand::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppOutlineDrawCommand"), &TppDrawCommand::StaticClass());
        reportengine::ClassBuilder<TppOutlineDrawCommand>(info).Creatable();
        return info;
    }();
    return cls;
}
