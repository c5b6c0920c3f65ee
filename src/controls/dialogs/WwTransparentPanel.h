// TwwCustomTransparentPanel: a panel that can let its parent show through, drawing then only its bevels and border.
#pragma once

#include "platform/ui/Containers.h"
#include "platform/ui/Control.h"

#include <QWidget>

class TCanvas;

class TwwCustomTransparentPanel : public ui::ControlOf<QWidget> {
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
public:
    explicit TwwCustomTransparentPanel(QWidget* parent);

    bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool value);
    // Transparent and not being designed (this program has no designer).
    virtual bool IsTransparentNow() const { return transparent_; }

    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut bevel);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);

    // While a form is being set up, property changes repaint only at its end (Loaded).
    bool Loading() const { return loading_; }
    void BeginLoading() { loading_ = true; }
    virtual void Loaded();

    // Draws the outer bevel, the border in the panel colour and the inner bevel; opaque panels fill first.
    virtual void Paint(TCanvas& canvas);
    // A transparent panel also has what lies under it in the parent repainted, and its children.
    void Invalidate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The bevels or the border changed: the children's places may change with the inner margin.
    virtual void Realign() {}

private:
    template <class T>
    void Store(T& member, T value);

    bool transparent_ = false;
    bool loading_ = false;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
};
