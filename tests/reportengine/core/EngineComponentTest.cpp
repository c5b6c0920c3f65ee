// Components: owners free what they own first, names, free notification and the loading scope.
#include "EngineTestClasses.h"
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppDrwCmd.h"

#include <gtest/gtest.h>

#include <thread>

using reportengine::EnginePtr;
using reportengine::LoadingScope;

namespace {

// Freeing the panel first frees its children, newest first. Each dying child reports through its
// LinkNotify link while the panel's own Kind and Notify overrides still answer and csDestroying is
// already set.
TEST(EngineComponent, OwnedComponentsGoFirstWhileTheOwnerIsWholeAndMarkedGoing) {
    // A dying child tells its owner through their link; the owner's own override must still answer.
    struct Panel : TestContainer {
        using TestContainer::TestContainer;
        // This must be set before the panel is freed, because Notify dereferences it on every
        // notification.
        QStringList* out = nullptr;
        QString Kind() const override { return QStringLiteral("panel"); }
        void Notify(TppCommunicator* communicator, int operation) override {
            TestContainer::Notify(communicator, operation);
            const bool going = ComponentState() & reportengine::csDestroying;
            out->append(QStringLiteral("%1 gone, %2%3").arg(communicator->Name(), Kind(), going ? " going" : ""));
        }
    };
    QStringList log;
    auto* panel = new Panel(nullptr);
    panel->out = &log;
    for (const char* name : {"First", "Second"}) {
        auto* label = new TestLabel(panel);
        label->SetName(name);
        // LinkNotify is the link through which a child's death reaches Notify on the panel.
        label->LinkNotify(panel);
    }
    panel->Free();
    EXPECT_EQ(log, (QStringList{"Second gone, panel going", "First gone, panel going"}));
}

// Names are compared without regard to case: "label1" clashes with "Label1", and FindComponent
// finds "Label2" under "LABEL2". A name starting with a digit is refused with EComponentError.
TEST(EngineComponent, NamesAreIdentifiersUniqueWithinTheOwner) {
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    auto* label = new TestLabel(form.get());
    label->SetName("Label1");
    auto* other = new TestLabel(form.get());
    EXPECT_THROW(other->SetName("label1"), EComponentError);
    EXPECT_THROW(other->SetName("1Label"), EComponentError);
    other->SetName("Label2");
    EXPECT_EQ(form->FindComponent("LABEL2"), other);
    // Freeing a child also removes it from its owner's component list, which leaves one.
    label->Free();
    EXPECT_EQ(form->ComponentCount(), 1);
}

TEST(EngineComponent, AFreedComponentLeavesItsOwnerWhereverItStood) {
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    std::vector<TestLabel*> labels;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        labels.push_back(new TestLabel(form.get()));
        labels.back()->SetName(name);
    }
    // The names of the remaining components, joined in the owner's current order, so each check
    // sees both which labels are left and their order.
    const auto names = [&form] {
        QStringList out;
        for (int i = 0; i < form->ComponentCount(); ++i) out.append(form->Components(i)->Name());
        return out.join(QString());
    };
    // The last, one in the middle, the first, then the rest from the end.
    labels[4]->Free();
    EXPECT_EQ(names(), "ABCD");
    labels[2]->Free();
    EXPECT_EQ(names(), "ABD");
    labels[0]->Free();
    EXPECT_EQ(names(), "BD");
    labels[3]->Free();
    labels[1]->Free();
    EXPECT_EQ(form->ComponentCount(), 0);
}

// ClassCast must agree with dynamic_cast for every object, including null. That holds too for a
// subclass that declares no class of its own, which answers as TppDrawText.
TEST(EngineComponent, ClassCastAnswersAsACastDoes) {
    // A kind without a class of its own answers as the class it descends from.
    struct Undeclared : TppDrawText {
        using TppDrawText::TppDrawText;
    };
    EnginePtr<TppDrawText> text{new TppDrawText(nullptr)};
    EnginePtr<TppDrawShape> shape{new TppDrawShape(nullptr)};
    EnginePtr<Undeclared> undeclared{new Undeclared(nullptr)};
    reportengine::EngineObject* const objects[] = {text.get(), shape.get(), undeclared.get(), nullptr};
    for (reportengine::EngineObject* object : objects) {
        EXPECT_EQ(reportengine::ClassCast<TppDrawCommand>(object), dynamic_cast<TppDrawCommand*>(object));
        EXPECT_EQ(reportengine::ClassCast<TppDrawText>(object), dynamic_cast<TppDrawText*>(object));
        EXPECT_EQ(reportengine::ClassCast<TppDrawShape>(object), dynamic_cast<TppDrawShape*>(object));
    }
    EXPECT_EQ(reportengine::ClassCast<TppDrawText>(undeclared.get()), undeclared.get());
}

TEST(EngineComponent, FreeNotificationTellsBothWays) {
    EnginePtr<TestContainer> watcher{new TestContainer(nullptr)};
    EnginePtr<TestLabel> watched{new TestLabel(nullptr)};
    watched->SetName("Watched");
    watched->FreeNotification(watcher.get());
    watched.reset();
    // Releasing the watched label gives the watcher exactly one log entry.
    EXPECT_EQ(watcher->log, QStringList{"Watched removed, owner is container"});
}

// Lookup by class name ignores case. Create makes the component owned by its argument, so it
// becomes the form's first component. The class's registered name, "TppLabel", is what ClassName
// reports.
TEST(EngineComponent, ClassesAreCreatedByName) {
    // The engine's own label steps aside while the test's class takes its name.
    reportengine::UnregisterClass(TppLabel::StaticClass());
    reportengine::RegisterClass(TestLabel::StaticClass());
    const reportengine::EngineClass* cls = reportengine::FindClass("tpplabel");
    ASSERT_EQ(cls, &TestLabel::StaticClass());
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    reportengine::EngineObject* made = cls->Create(form.get());
    EXPECT_EQ(made->ClassName(), "TppLabel");
    EXPECT_EQ(form->Components(0), made);
    reportengine::UnregisterClass(TestLabel::StaticClass());
    EXPECT_EQ(reportengine::FindClass("TppLabel"), nullptr);
    // The engine's own TppLabel is registered again so that later tests find it under its name.
    reportengine::RegisterClass(TppLabel::StaticClass());
}

// FindMethod ignores case and returns null for a method that is not published.
TEST(EngineComponent, PublishedMethodsAndEventPropertiesBindByName) {
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    auto* label = new TestLabel(form.get());
    label->SetName("Title");
    const reportengine::MethodInfo* method = form->ClassType().FindMethod("reportbeforeprint");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(form->ClassType().FindMethod("Missing"), nullptr);
    // What a reader does with a handler named in a stream: bind the owner's method to the component's event.
    const reportengine::PropertyInfo* event = label->ClassType().FindProperty("OnPrint");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->kind, reportengine::tkMethod);
    // Writing the bound method through the property metadata is enough to set OnPrint. Calling it
    // then runs the form's published method with the label.
    event->write(*label, QVariant::fromValue(method->bind(*form)));
    ASSERT_TRUE(label->OnPrint);
    label->OnPrint(label);
    EXPECT_EQ(form->log, QStringList{"printing Title"});
}

// Only the outermost scope calls Loaded. The inner scope's end leaves `built` unloaded and still
// in csLoading and csReading. A component made before the scope takes part only through Include,
// and one freed inside the scope is not loaded.
TEST(LoadingScope, AComponentBuiltInTheScopeIsLoadedOnceWhenItEnds) {
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    auto* before = new TestLabel(form.get());
    TestLabel* built = nullptr;
    {
        LoadingScope scope;
        scope.Include(before);
        {
            LoadingScope inner;
            built = new TestLabel(form.get());
        }
        EXPECT_EQ(built->loadedCount, 0);
        built->SetName("ppCaption");
        EXPECT_TRUE(built->ComponentState() & reportengine::csLoading);
        EXPECT_TRUE(built->ComponentState() & reportengine::csReading);
        EXPECT_EQ(built->GetUserName(), "");
        auto* dropped = new TestLabel(form.get());
        dropped->Free();
    }
    EXPECT_EQ(built->loadedCount, 1);
    EXPECT_EQ(before->loadedCount, 1);
    // Once the outer scope ends, the states are cleared, and components made afterwards start in
    // state 0.
    EXPECT_EQ(built->ComponentState(), 0u);
    // Loaded gave the component the user name a stream would have left it.
    EXPECT_EQ(built->GetUserName(), "Caption");
    auto* after = new TestLabel(form.get());
    EXPECT_EQ(after->ComponentState(), 0u);
}

TEST(LoadingScope, AScopeLeftByAnExceptionEndsTheStatesWithoutLoaded) {
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    TestLabel* built = nullptr;
    try {
        LoadingScope scope;
        built = new TestLabel(form.get());
        // The scope's destructor runs during unwinding. It clears the loading states but does not
        // call Loaded.
        throw EComponentError("layout failed");
    } catch (const EComponentError&) {
    }
    EXPECT_EQ(built->loadedCount, 0);
    EXPECT_EQ(built->ComponentState(), 0u);
}

// The scope is open on this thread, yet a component made on the worker thread starts with no
// loading state.
TEST(LoadingScope, AScopeBelongsToItsThread) {
    LoadingScope scope;
    TestLabel* onWorker = nullptr;
    std::thread worker([&] {
        EnginePtr<TestContainer> form{new TestContainer(nullptr)};
        onWorker = new TestLabel(form.get());
        EXPECT_EQ(onWorker->ComponentState(), 0u);
    });
    worker.join();
}

}  // namespace
