// The report module's template: a module saved to a file comes back with its content and keeps its Tag, the
// module read under the module's own name takes no other name in the owner, a broken template leaves the module
// as it was, and New gives it a fresh module's content.
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppComm.h"
#include "reportengine/core/ppTemplate.h"
#include "reportengine/core/ppTypes.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A module whose content is one published text and its Tag, both handed over through Assign.
class TestModule : public TppCommunicator {
    REPORTENGINE_CLASS(TestModule)
public:
    using TppCommunicator::TppCommunicator;
    QString Code() const { return code_; }
    void SetCode(const QString& value) { code_ = value; }
    void Assign(reportengine::EnginePersistent* source) override {
        auto* module = dynamic_cast<TestModule*>(source);
        if (!module) return TppCommunicator::Assign(source);
        code_ = module->code_;
        SetTag(module->Tag());
    }

protected:
    ~TestModule() override = default;

private:
    QString code_ = QStringLiteral("begin end");
};

const reportengine::EngineClass& TestModule::StaticClass() {
    static const reportengine::EngineClass& cls = []() -> const reportengine::EngineClass& {
        static reportengine::EngineClass info(QStringLiteral("TestModule"), &TppCommunicator::StaticClass());
        reportengine::ClassBuilder<TestModule>(info).Creatable().Property(QStringLiteral("Code"), &TestModule::Code,
                                                                          &TestModule::SetCode);
        return info;
    }();
    return cls;
}

const reportengine::ClassRegistration<TestModule> testModuleRegistration;

class ModuleTemplate : public ::testing::Test {
protected:
    ModuleTemplate() {
        module->SetName(QStringLiteral("Module1"));
        module->SetCode(QStringLiteral("begin Print; end"));
        plate->SetFileName(folder.filePath(QStringLiteral("module.rtm")));
    }

    reportengine::EnginePtr<TppCommunicator> form{new TppCommunicator(nullptr)};
    TestModule* module = new TestModule(form.get());
    reportengine::EnginePtr<TppReportModuleTemplate> plate{new TppReportModuleTemplate(module)};
    QTemporaryDir folder;
};

TEST_F(ModuleTemplate, ALoadBringsTheSavedContentBackAndKeepsTheTagAndTheOwnerAsItWas) {
    for (const TppFormatType format : {ftBinary, ftASCII}) {
        plate->Format = format;
        module->SetCode(QStringLiteral("begin Print; end"));
        module->SetTag(3);
        plate->SaveToFile();
        module->SetCode(QStringLiteral("changed"));
        module->SetTag(7);
        plate->LoadFromFile();
        EXPECT_EQ(module->Code(), QStringLiteral("begin Print; end"));
        EXPECT_EQ(module->Tag(), 7);
        EXPECT_EQ(module->Name(), QStringLiteral("Module1"));
        EXPECT_EQ(form->ComponentCount(), 1);
    }
    EXPECT_NE(reportengine::FindClass(QStringLiteral("TppReportModuleTemplate")), nullptr);
}

TEST_F(ModuleTemplate, ABrokenTemplateLeavesTheModuleAsItWasAndNewGivesAFreshOne) {
    QFile file(plate->FileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, '\x7f'));
    file.close();
    module->SetCode(QStringLiteral("mine"));
    EXPECT_THROW(plate->LoadFromFile(), Exception);
    EXPECT_EQ(module->Code(), QStringLiteral("mine"));
    EXPECT_EQ(form->ComponentCount(), 1);
    plate->New();
    EXPECT_EQ(module->Code(), QStringLiteral("begin end"));
}

}  // namespace
