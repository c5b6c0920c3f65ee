// Small streamable classes for the component stream tests: a form with a published handler, items of every
// property kind that nest inside each other, and an owned font-like object.
#pragma once

#include "reportengine/core/EngineComponent.h"

#include <QStringList>
#include <functional>
#include <vector>

// Owned by an item and streamed as its dotted properties.
class StreamFont : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(StreamFont)
public:
    QString Name = QStringLiteral("Arial");
    int Size = 10;
};

class StreamItem : public reportengine::EngineComponent {
    REPORTENGINE_CLASS(StreamItem)
public:
    using Handler = std::function<void(reportengine::EngineComponent*)>;
    enum Kind { kdPlain, kdBold, kdFramed };

    explicit StreamItem(reportengine::EngineComponent* owner);

    int Count = 0;
    double Ratio = 0;
    float Height = 0;
    double Price = 0;
    QString Title;
    Kind ItemKind = kdPlain;
    bool Flag = true;
    int Style = 0;
    qint64 Big = 0;
    QChar Letter = u'a';
    reportengine::EngineComponent* Link = nullptr;
    Handler OnFire;
    int Extra = 0;
    QByteArray Blob;
    std::vector<StreamItem*> children;
    StreamItem* parentItem = nullptr;
    // When set, every item appends "name" or "name -> link" as it is loaded.
    static inline QStringList* loadLog = nullptr;

    StreamFont* Font() const { return font_.get(); }
    bool HasParent() const override { return true; }
    reportengine::EngineComponent* GetParentComponent() const override { return parentItem; }
    void SetParentComponent(reportengine::EngineComponent* parent) override;
    void GetChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                     reportengine::EngineComponent* root) override;
    void DefineProperties(reportengine::Filer& filer) override;
    void Loaded() override;

protected:
    void Dismantle() override;

private:
    reportengine::EnginePtr<StreamFont> font_{new StreamFont()};
};

// The root: owns the items and publishes the handler they name.
class StreamForm : public reportengine::EngineComponent {
    REPORTENGINE_CLASS(StreamForm)
public:
    using reportengine::EngineComponent::EngineComponent;
    StreamItem::Handler ItemFire() {
        return [this](reportengine::EngineComponent* sender) { fired.append(sender->Name()); };
    }
    StreamItem::Handler ItemOther() {
        return [](reportengine::EngineComponent*) {};
    }
    std::function<void()> Unfitting() {
        return [] {};
    }
    std::function<void(reportengine::EngineObject*)> LabelPrint() {
        return [this](reportengine::EngineObject*) { fired.append(QStringLiteral("label")); };
    }
    QStringList fired;
};
