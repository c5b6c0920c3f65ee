// The preview window a report system shows when nobody overrides it: the pages in a scroll area.
#pragma once

#include "platform/ui/Form.h"

#include <memory>

class TRvRenderPreview;
class TRvSystem;

namespace prn {

class RvPlainPreview : public TForm {
public:
    explicit RvPlainPreview(TRvSystem& system);
    ~RvPlainPreview() override;
    TRvRenderPreview& RenderPreview() { return *preview_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<TRvRenderPreview> preview_;
};

}  // namespace prn
