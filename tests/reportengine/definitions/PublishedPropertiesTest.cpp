// Every report component keeps every published property through a definition saved as text and as binary: each
// property set away from its value at creation, the report written, read into another form, and compared.
#include "DefinitionFixture.h"
#include "reportengine/core/ppCtrlsImage.h"
#include "reportengine/core/ppGraphicProperties.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppVar.h"

#include <QImage>
#include <map>

namespace {

using reportengine::EngineComponent;
using reportengine::EngineObject;
using reportengine::EnginePersistent;
using reportengine::PropertyInfo;

// Properties that take a value only with another setting the probe cannot hold at the same time.
const std::map<QString, QStringList> kConditional = {
    // Each only for some bar code kinds.
    {"TppBarCode", {"AddOnCode", "AutoEncode", "AutoSize", "BearerBars"}},
    {"TppDBBarCode", {"AddOnCode", "AutoEncode", "AutoSize", "BearerBars"}},
    // Only for a custom calculation.
    {"TppCalc", {"CustomType"}},
    // A section subreport always spans its parent and shifts with none.
    {"TppSubReport", {"ParentWidth", "ShiftRelativeTo"}},
};

const char* const kComponentClasses[] = {"TppLabel",      "TppDBText", "TppMemo",           "TppDBMemo", "TppRichText",
                                         "TppDBRichText", "TppShape",  "TppLine",           "TppImage",  "TppDBImage",
                                         "TppVariable",   "TppDBCalc", "TppSystemVariable", "TppCalc",   "TppBarCode",
                                         "TppDBBarCode",  "TppRegion", "TppSubReport"};

QImage SamplePicture() {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    picture.setPixel(1, 1, qRgb(250, 5, 5));
    return picture;
}

// A property's value as comparable text: references by name, pictures by their pixels.
QString ValueText(const PropertyInfo& property, const QVariant& value) {
    if (property.kind == reportengine::tkClass) {
        const auto* component = dynamic_cast<const EngineComponent*>(value.value<EngineObject*>());
        return component ? component->Name() : QStringLiteral("nil");
    }
    if (property.kind == reportengine::tkFloat) return QString::number(value.toDouble(), 'g', 7);
    return value.toString();
}

class PublishedProperties : public DefinitionFixture {
protected:
    // What each property path reads, the owned objects' properties under dotted paths.
    using Values = std::map<QString, QString>;

    // Sets every writable stored property of instance away from its value at creation, trying the candidates
    // of its kind in turn, and answers the paths that took none of them. Twice: a property may take a value
    // only once another has changed.
    QStringList ChangeAll(EnginePersistent& instance, EngineComponent* self) {
        Values created;
        Collect(instance, created);
        QStringList unchanged;
        for (int pass = 0; pass < 2; ++pass) {
            unchanged.clear();
            ChangeEach(instance, self, created, QString(), unchanged);
        }
        return unchanged;
    }

    void ChangeEach(EnginePersistent& instance, EngineComponent* self, const Values& created, const QString& prefix,
                    QStringList& unchanged) {
        if (auto* picture = dynamic_cast<TppPicture*>(&instance)) picture->SetImage(SamplePicture());
        for (const PropertyInfo* property : instance.ClassType().Properties()) {
            if (!property->stored) continue;
            const QString path = prefix + property->name;
            const QVariant value = property->read(instance);
            if (property->kind == reportengine::tkClass && !IsReference(*property)) {
                if (auto* owned = dynamic_cast<EnginePersistent*>(value.value<EngineObject*>()))
                    ChangeEach(*owned, self, created, path + u'.', unchanged);
                continue;
            }
            if (!property->Writable() || property->kind == reportengine::tkMethod) continue;
            const QString original = created.at(path);
            if (ValueText(*property, value) != original) continue;
            for (const QVariant& candidate : Candidates(*property, value, self)) {
                property->write(instance, candidate);
                if (ValueText(*property, property->read(instance)) != original) break;
            }
            if (ValueText(*property, property->read(instance)) == original) unchanged << path;
        }
    }

    static bool IsReference(const PropertyInfo& property) {
        return property.classType && property.classType->InheritsFrom(EngineComponent::StaticClass());
    }

    // Values away from the current one, the likeliest first.
    QVariantList Candidates(const PropertyInfo& property, const QVariant& value, EngineComponent* self) const {
        using namespace reportengine;
        QVariantList candidates;
        switch (property.kind) {
            case tkEnumeration:
                if (property.enumType == &BooleanTypeInfo()) return {!value.toBool()};
                for (int step = 1; step < (property.enumType ? property.enumType->values.size() : 2); ++step)
                    candidates << (property.enumType ? (value.toInt() + step) % int(property.enumType->values.size())
                                                     : value.toInt() + step);
                return candidates;
            case tkSet: return {value.toInt() ^ 1};
            // Orders in a band's lists: to the front, ahead of the components placed before.
            case tkInteger:
            case tkInt64: return {0, value.toLongLong() + 3, 12};
            case tkChar: return {int(u'Z')};
            case tkFloat: return {value.toDouble() + 1.5};
            case tkVariant: return {QStringLiteral("v")};
            case tkClass:
                // A pipeline where any communicator may stand is kept by name elsewhere, and only for the kinds
                // that take one: other components first.
                for (bool pipelines : {false, true})
                    for (int i = 0; i < form_->ComponentCount(); ++i) {
                        EngineComponent* candidate = form_->Components(i);
                        if (candidate != self && candidate->InheritsFrom(*property.classType) &&
                            bool(dynamic_cast<TppDataPipeline*>(candidate)) == pipelines)
                            candidates << QVariant::fromValue<EngineObject*>(candidate);
                    }
                return candidates;
            default: break;
        }
        return {QStringLiteral("Name"), QStringLiteral("JPEG"), QStringLiteral("0.00"), QStringLiteral("12"),
                QString(value.toString() + QStringLiteral("Changed"))};
    }

    static void Collect(const EnginePersistent& instance, Values& values, const QString& prefix = {}) {
        if (auto* picture = dynamic_cast<const TppPicture*>(&instance)) {
            const QImage image = picture->Image().convertToFormat(QImage::Format_ARGB32);
            values[prefix + QStringLiteral("Data")] = QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()).toHex());
        }
        for (const PropertyInfo* property : instance.ClassType().Properties()) {
            if (!property->stored || property->kind == reportengine::tkMethod) continue;
            const QVariant value = property->read(instance);
            if (property->kind == reportengine::tkClass && !IsReference(*property)) {
                if (auto* owned = dynamic_cast<EnginePersistent*>(value.value<EngineObject*>()))
                    Collect(*owned, values, prefix + property->name + u'.');
                continue;
            }
            values[prefix + property->name] = ValueText(*property, value);
        }
    }

    // The report's components by name, read from the bytes into a form with the same pipeline and group.
    Values ReadBack(const QByteArray& binary, const QString& componentName) {
        Form form = NewForm();
        AddPipeline(form.get(), 3);
        Read(binary, form.get());
        Values values;
        if (auto* component = form->FindComponent(componentName)) Collect(*component, values);
        return values;
    }

    Form form_ = NewForm();
};

TEST_F(PublishedProperties, EveryComponentKeepsEveryPublishedPropertyInTextAndBinaryDefinitions) {
    TppJITPipeline* pipeline = AddPipeline(form_.get(), 3);
    TppReport* report = BuildSampleReport(form_.get(), pipeline);
    auto* band = AddBand<TppSummaryBand>(report, "ppSummaryBand1", 30000);
    // Saved and calculated before the probes, so that a probe's order can move.
    Place<TppLabel>(band, "ppSavedLabel", 0, 0, 10000, 5000)->SetSave(true);
    Place<TppVariable>(band, "ppFirstVariable", 0, 6000, 10000, 5000);
    Place<TppMemo>(band, "ppFirstMemo", 0, 12000, 10000, 5000);
    for (const char* className : kComponentClasses) {
        SCOPED_TRACE(className);
        const reportengine::EngineClass* cls = reportengine::FindClass(QLatin1String(className));
        ASSERT_NE(cls, nullptr);
        auto* component = dynamic_cast<TppComponent*>(cls->Create(form_.get()));
        ASSERT_NE(component, nullptr);
        component->SetName(QStringLiteral("Probe%1").arg(QLatin1String(className).mid(3)));
        component->SetBand(band);
        const QStringList unchanged = ChangeAll(*component, component);
        const auto conditional = kConditional.find(QLatin1String(className));
        EXPECT_EQ(unchanged, conditional == kConditional.end() ? QStringList() : conditional->second);
        Values expected;
        Collect(*component, expected);
        const QByteArray binary = Write(form_.get(), report);
        for (const QByteArray& bytes : {binary, ObjectTextToBinary(ObjectBinaryToText(binary))}) {
            const Values read = ReadBack(bytes, component->Name());
            for (const auto& [path, value] : expected) {
                const auto found = read.find(path);
                EXPECT_EQ(found == read.end() ? QStringLiteral("(missing)") : found->second, value)
                    << path.toStdString();
            }
        }
    }
}

TEST_F(PublishedProperties, GraphicsAndRegionsPublishTheirPenBrushShapeAndPicture) {
    const std::map<const char*, QStringList> published = {
        {"TppShape", {"Brush", "Pen", "Shape", "ParentHeight", "ParentWidth", "StretchWithParent", "Visible"}},
        {"TppLine", {"Pen", "Position", "Style", "Weight", "ReprintOnOverFlow", "ShiftWithParent"}},
        {"TppImage", {"Picture", "Center", "MaintainAspectRatio", "Stretch", "DirectDraw", "Transparent"}},
        {"TppDBImage", {"GraphicType", "AutoDisplay", "DataField", "Visible"}},
        {"TppRegion", {"Brush", "Pen", "Caption", "KeepTogether", "Stretch", "ShiftRelativeTo", "Transparent"}},
    };
    for (const auto& [className, names] : published)
        for (const QString& name : names)
            EXPECT_NE(reportengine::FindClass(QLatin1String(className))->FindProperty(name), nullptr)
                << className << "." << name.toStdString();
}

}  // namespace
