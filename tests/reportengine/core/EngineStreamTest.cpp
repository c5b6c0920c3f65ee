// Writing and reading components as streams over their metadata: what is written, what is read back, the
// reader's hooks, and malformed or hostile streams.
#include "StreamTestClasses.h"
#include "StreamTestSupport.h"
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/EngineFiler.h"

#include <gtest/gtest.h>

#include <random>

using reportengine::ComponentReader;
using reportengine::ComponentWriter;
using reportengine::EnginePtr;

namespace {

// Writes `item` with `root` as the owner whose published methods name the handlers. With an
// ancestor, only the differences from it are written.
QByteArray Write(StreamForm* root, StreamItem* item, StreamItem* ancestor = nullptr) {
    return WriteStream(root, item, ancestor);
}

QByteArray Text(const QByteArray& binary) { return ObjectBinaryToText(binary); }

QByteArray Binary(const QByteArray& text) { return ObjectTextToBinary(text); }

// Returns null when the stream's top component is not a StreamItem.
StreamItem* Read(const QByteArray& binary, StreamForm* root, const reportengine::ReaderHooks& hooks = {}) {
    return dynamic_cast<StreamItem*>(ReadStream(binary, root, nullptr, hooks));
}

// The form owns every item, while SetParentComponent builds the nesting that the stream writes as
// objects within objects.
StreamItem* Item(StreamForm* form, const QString& name, StreamItem* parent = nullptr) {
    auto* item = new StreamItem(form);
    item->SetName(name);
    item->SetParentComponent(parent);
    return item;
}

// A tree with every kind of value set away from its default, a forward reference and a bound handler.
StreamItem* BuildTree(StreamForm* form) {
    StreamItem* top = Item(form, "Top");
    StreamItem* first = Item(form, "First", top);
    StreamItem* second = Item(form, "Second", top);
    Item(form, "Inner", second);
    top->Count = 300;
    top->Ratio = 0.1;
    top->Height = 12.5f;
    top->Price = 1.25;
    top->Title = QStringLiteral("Caf\u00e9 \u20ac");
    top->ItemKind = StreamItem::kdFramed;
    top->Flag = false;
    top->Style = 0b101;
    top->Big = 5000000000LL;
    top->Letter = u'Z';
    // Second is written after Top, so the reader can only resolve this reference once Second has
    // been read. First's link back to Top is resolved the same way.
    top->Link = second;
    // The handler is bound to a published method of the form, so the stream carries it as the
    // method's name, ItemFire.
    top->OnFire = std::any_cast<StreamItem::Handler>(form->ClassType().FindMethod("ItemFire")->bind(*form));
    top->Font()->Name = QStringLiteral("Courier New");
    top->Extra = -7;
    top->Blob = QByteArray("\x00\x01\xFF", 3);
    // The design position is written as the Left and Top properties.
    top->SetDesignPosition(16, 32);
    first->Link = top;
    return top;
}

// Floats carry the suffix s and currency values the suffix c. Non-ASCII characters appear as
// #codes. Style 0b101, bits 0 and 2, is written as [fsBold, fsUnderline]. Blob is written as hex
// in braces. Lines end in CRLF, and children list only their Font lines besides any Link.
const char kTreeText[] =
    "object Top: TStreamItem\r\n"
    "  Count = 300\r\n"
    "  Ratio = 0.1\r\n"
    "  Height = 12.5s\r\n"
    "  Price = 1.25c\r\n"
    "  Title = 'Caf'#233' '#8364\r\n"
    "  ItemKind = kdFramed\r\n"
    "  Flag = False\r\n"
    "  Style = [fsBold, fsUnderline]\r\n"
    "  Big = 5000000000\r\n"
    "  Letter = 'Z'\r\n"
    "  Link = Second\r\n"
    "  OnFire = ItemFire\r\n"
    "  Font.Name = 'Courier New'\r\n"
    "  Font.Size = 10\r\n"
    "  Left = 16\r\n"
    "  Top = 32\r\n"
    "  Extra = -7\r\n"
    "  Blob = {\r\n"
    "    0001FF}\r\n"
    "  object First: TStreamItem\r\n"
    "    Link = Top\r\n"
    "    Font.Name = 'Arial'\r\n"
    "    Font.Size = 10\r\n"
    "  end\r\n"
    "  object Second: TStreamItem\r\n"
    "    Font.Name = 'Arial'\r\n"
    "    Font.Size = 10\r\n"
    "    object Inner: TStreamItem\r\n"
    "      Font.Name = 'Arial'\r\n"
    "      Font.Size = 10\r\n"
    "    end\r\n"
    "  end\r\n"
    "end\r\n";

}  // namespace

TEST(EngineStream, WritesPublishedThenDefinedPropertiesThenChildrenLeavingDefaultsOut) {
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    form->SetName("Form1");
    const QByteArray binary = Write(form.get(), BuildTree(form.get()));
    EXPECT_EQ(Text(binary), kTreeText);
    // Both ways through the text form give the same bytes and the same text.
    EXPECT_EQ(Binary(Text(binary)), binary);
    EXPECT_EQ(Text(Binary(kTreeText)), kTreeText);
}

TEST(EngineStream, ReadsBackIntoAFreshOwnerWithReferencesAndHandlersBound) {
    EnginePtr<StreamForm> original(new StreamForm(nullptr));
    const QByteArray binary = Write(original.get(), BuildTree(original.get()));

    QStringList loads;
    // Loaded appends to this static log. It is reset to null right after the read, so later reads
    // never write to this local list once it is gone.
    StreamItem::loadLog = &loads;
    EnginePtr<StreamForm> copy(new StreamForm(nullptr));
    StreamItem* top = Read(binary, copy.get());
    StreamItem::loadLog = nullptr;

    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Owner(), copy.get());
    // There are four components because every item is owned by the form, not by its parent.
    EXPECT_EQ(copy->ComponentCount(), 4);
    EXPECT_EQ(top->Count, 300);
    EXPECT_EQ(top->Ratio, 0.1);
    EXPECT_EQ(top->Height, 12.5f);
    EXPECT_EQ(top->Price, 1.25);
    EXPECT_EQ(top->Title, QStringLiteral("Caf\u00e9 \u20ac"));
    EXPECT_EQ(top->ItemKind, StreamItem::kdFramed);
    EXPECT_FALSE(top->Flag);
    EXPECT_EQ(top->Style, 0b101);
    EXPECT_EQ(top->Big, 5000000000LL);
    EXPECT_EQ(top->Letter, u'Z');
    EXPECT_EQ(top->Font()->Name, "Courier New");
    EXPECT_EQ(top->Extra, -7);
    EXPECT_EQ(top->Blob, QByteArray("\x00\x01\xFF", 3));
    EXPECT_EQ(top->DesignLeft(), 16);
    ASSERT_EQ(top->children.size(), 2u);
    EXPECT_EQ(top->Link, top->children[1]);
    EXPECT_EQ(top->children[0]->Link, top);
    ASSERT_TRUE(top->OnFire);
    top->OnFire(top);
    EXPECT_EQ(copy->fired, QStringList{"Top"});
    // Loaded runs once per component, after every reference is resolved, in the order read.
    EXPECT_EQ(loads, (QStringList{"Top -> Second", "First -> Top", "Second", "Inner"}));
    // After the read, neither csReading nor csLoading is left on the component.
    EXPECT_FALSE(top->ComponentState() & (reportengine::csReading | reportengine::csLoading));
    // Written again from the copy: the same bytes.
    EXPECT_EQ(Write(copy.get(), top), binary);
}

TEST(EngineStream, AgainstAnAncestorOnlyDifferencesAreWritten) {
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    StreamItem* ancestor = BuildTree(form.get());
    EnginePtr<StreamForm> other(new StreamForm(nullptr));
    StreamItem* descendant = BuildTree(other.get());
    descendant->Count = 0;
    descendant->Extra = 9;
    const QByteArray text = Text(Write(other.get(), descendant, ancestor));
    // With an ancestor, objects are written as "inherited" and only Count and Extra differ.
    // Children without differences still appear, with empty bodies, to keep the tree.
    EXPECT_EQ(text,
              "inherited Top: TStreamItem\r\n  Count = 0\r\n  Extra = 9\r\n"
              "  inherited First: TStreamItem\r\n  end\r\n"
              "  inherited Second: TStreamItem\r\n    inherited Inner: TStreamItem\r\n    end\r\n  end\r\nend\r\n");
}

TEST(EngineStream, HandlersThatAreNoPublishedMethodOfTheRootAreNotWritten) {
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    EnginePtr<StreamForm> stranger(new StreamForm(nullptr));
    StreamItem* item = Item(form.get(), "Lone");
    // An unbound lambda and a method bound to another form are both left out. Only a published
    // method of the root being written can be named in the stream.
    item->OnFire = [](reportengine::EngineComponent*) {};
    EXPECT_FALSE(Text(Write(form.get(), item)).contains("OnFire"));
    item->OnFire = std::any_cast<StreamItem::Handler>(stranger->ClassType().FindMethod("ItemFire")->bind(*stranger));
    EXPECT_FALSE(Text(Write(form.get(), item)).contains("OnFire"));
}

TEST(EngineStream, HooksRenameMapReferencesSupplyMethodsAndPassErrors) {
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    Item(form.get(), "Taken");
    const QByteArray binary =
        Binary("object Taken: TStreamItem\n  Link = Gone\n  OnFire = Elsewhere\n  Unknown = 5\n  Count = 3\nend\n");

    reportengine::ReaderHooks hooks;
    QStringList seen;
    // The rename turns the incoming "Taken" into "Taken2" so that it does not clash with the
    // existing component. OnReferenceName then points "Gone" at that existing "Taken".
    hooks.OnSetName = [](ComponentReader&, reportengine::EngineComponent*, QString& name) { name = "Taken2"; };
    hooks.OnReferenceName = [](ComponentReader&, QString& name) {
        if (name == "Gone") name = "Taken";
    };
    hooks.OnFindMethod = [&](ComponentReader&, const QString& method, std::any& handler) {
        if (method == "Elsewhere") handler = form->ClassType().FindMethod("ItemOther")->bind(*form);
    };
    // Marking an error handled skips the bad property and goes on reading, which is why Count is
    // still 3. The message already uses the new name.
    hooks.OnError = [&](ComponentReader&, const QString& message, bool& handled) {
        seen.append(message);
        handled = true;
    };
    StreamItem* item = Read(binary, form.get(), hooks);
    EXPECT_EQ(item->Name(), "Taken2");
    EXPECT_EQ(item->Link, form->FindComponent("Taken"));
    EXPECT_TRUE(item->OnFire);
    EXPECT_EQ(item->Count, 3);
    EXPECT_EQ(seen, QStringList{"Error reading Taken2.Unknown: Property Unknown does not exist"});
}

TEST(EngineStream, ValuesThatDoNotFitRaiseUnlessHandled) {
    struct Case {
        const char* property;
        const char* message;
    };
    const Case cases[] = {
        {"Unknown = 5", "Error reading A.Unknown: Property Unknown does not exist"},
        {"Font.Missing = 5", "Error reading A.Font.Missing: Property Font.Missing does not exist"},
        {"Count.Deep = 5", "Error reading A.Count.Deep: Property Count.Deep does not exist"},
        {"ItemKind = kdNone", "Error reading A.ItemKind: Invalid property value"},
        {"ItemKind = 'kdBold'", "Error reading A.ItemKind: Invalid property value"},
        {"Style = [fsBold, fsStrike]", "Error reading A.Style: Invalid property value"},
        {"Letter = 'ab'", "Error reading A.Letter: Invalid property value"},
        {"Count = 'x'", "Error reading A.Count: Invalid property value"},
        {"Count = 5000000000", "Error reading A.Count: Invalid property value"},
        {"Height = 1e300", "Error reading A.Height: Invalid property value"},
        {"Flag = 1", "Error reading A.Flag: Invalid property value"},
        {"OnFire = Missing", "Error reading A.OnFire: Method Missing not found"},
        {"OnFire = Unfitting", "Error reading A.OnFire: Method Unfitting does not fit the event"},
        {"Font = 5", "Error reading A.Font: Property Font is read-only"},
        {"Name = '1bad'", "Error reading A.Name: '1bad' is not a valid component name"},
    };
    // A strict read throws EReadError with the expected message and leaves the form empty. A read
    // with a handling OnError skips the property, and Count = 4 after it shows the read went on.
    for (const Case& c : cases) {
        const QByteArray binary = Binary(QByteArray("object A: TStreamItem\n  ") + c.property + "\n  Count = 4\nend\n");
        EnginePtr<StreamForm> form(new StreamForm(nullptr));
        try {
            Read(binary, form.get());
            ADD_FAILURE() << c.property;
        } catch (const EReadError& error) {
            EXPECT_EQ(error.Message(), QString::fromLatin1(c.message)) << c.property;
        }
        // Nothing of a failed read stays behind.
        EXPECT_EQ(form->ComponentCount(), 0) << c.property;

        reportengine::ReaderHooks lenient;
        lenient.OnError = [](ComponentReader&, const QString&, bool& handled) { handled = true; };
        StreamItem* item = Read(binary, form.get(), lenient);
        EXPECT_EQ(item->Count, 4) << c.property;
    }
}

TEST(EngineStream, MalformedStreamsRaiseClearErrorsAndLeaveNothingBehind) {
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    const QByteArray good = Write(form.get(), BuildTree(form.get()));
    // The same 14 bytes are repeated 100 times after the header, and the reader refuses the result
    // with a nesting error.
    QByteArray deep("TPF0");
    for (int i = 0; i < 100; ++i) deep += QByteArray("\x0BTStreamItem\0\0", 14);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // A class name that is not registered, such as the abstract TComponent, is reported as not
    // found. An inherited child named like its parent is refused as a duplicate name. For the
    // truncated stream and the edited string length, the reader must report a read error.
    const Case cases[] = {
        {"unknown class", Binary("object A: TNoSuchClass\nend\n"), "Class TNoSuchClass not found"},
        {"abstract class", Binary("object A: TComponent\nend\n"), "Class TComponent not found"},
        {"truncated", good.left(good.size() / 2), "Stream read error"},
        {"not a stream", "garbage", "Invalid stream format"},
        {"deep nesting", deep, "Stream nesting too deep"},
        {"itself inside itself", Binary("object Top: TStreamItem\n  inherited Top: TStreamItem\n  end\nend\n"),
         "A component named Top already exists"},
        {"huge string", good.left(good.indexOf("Title") + 5) + QByteArray("\x0C\xFF\xFF\xFF\x7F", 5) + "abc",
         "Stream read error"},
    };
    for (const Case& c : cases) {
        EnginePtr<StreamForm> target(new StreamForm(nullptr));
        try {
            Read(c.bytes, target.get());
            ADD_FAILURE() << c.what;
        } catch (const EReadError& error) {
            EXPECT_EQ(error.Message(), QString::fromLatin1(c.message)) << c.what;
        }
        // Every refusal leaves the target form without components.
        EXPECT_EQ(target->ComponentCount(), 0) << c.what;
    }
}

// Mutated copies of a good stream: each is read or refused with a stream error, never anything worse. The
// sanitizer build runs the same test.
TEST(EngineStream, MutatedStreamsAreReadOrRefused) {
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    const QByteArray good = Write(form.get(), BuildTree(form.get()));
    // The fixed seed makes every run apply the same mutations, so a failure can be reproduced.
    std::mt19937 random(70);
    int refused = 0;
    // Each round starts from a fresh copy and makes one to four edits: overwrite a byte, remove up
    // to 8 bytes, or insert up to 12 bytes copied from elsewhere. At most 32 bytes go per round,
    // so the size stays far above zero for the modulo.
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const int at = static_cast<int>(random() % bytes.size());
            switch (random() % 3) {
                case 0: bytes[at] = static_cast<char>(random()); break;
                case 1: bytes.remove(at, 1 + static_cast<int>(random() % 8)); break;
                default: bytes.insert(at, bytes.mid(static_cast<int>(random() % bytes.size()), 12)); break;
            }
        }
        EnginePtr<StreamForm> target(new StreamForm(nullptr));
        try {
            Read(bytes, target.get());
        } catch (const Exception&) {
            ++refused;
        }
    }
    // At least one refusal shows that the edits really reached the reader's checks.
    EXPECT_GT(refused, 0);
}
