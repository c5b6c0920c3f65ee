// The page generator's state.
#include "reportengine/core/ppEngine.h"

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppReport.h"

using reportengine::EngineClass;

const EngineClass& TppCustomEngine::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomEngine"), &TppCacheable::StaticClass());
    return cls;
}

const EngineClass& TppEngine::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppEngine"), &TppCustomEngine::StaticClass());
    return cls;
}

TppCustomEngine::TppCustomEngine(TppCustomReport* report)
    : TppCacheable(report), report_(report), page_(new TppPage(nullptr)) {}

TppCustomEngine::~TppCustomEngine() = default;

void TppCustomEngine::SetPrintRect(qint32 left, qint32 top, qint32 right, qint32 bottom) {
    PrintLeft = left;
    PrintTop = top;
    PrintRight = right;
    PrintBottom = bottom;
}

int TppCustomEngine::LastCachedPage() const { return OnGetLastCachedPage ? OnGetLastCachedPage() : 0; }

bool TppCustomEngine::IsNextPageUncached() const { return LastCachedPage() + 1 == AbsolutePageNo; }

bool TppCustomEngine::IsPageUncached() const { return AbsolutePageNo == 0 || LastCachedPage() < AbsolutePageNo; }

int TppCustomEngine::GetPageNo() const {
    if (printing_ && controlGroup_) return AbsolutePageNo - controlGroup_->FirstPageNo() + 1;
    return AbsolutePageNo;
}

int TppCustomEngine::GetPageCount() const {
    if (printing_ && controlGroup_) return controlGroup_->LastPageNo() - controlGroup_->FirstPageNo() + 1;
    return AbsolutePageCount;
}

void TppCustomEngine::MarkDataExhausted() {
    allDataTraversed_ = true;
    IncludePhases(reportengine::kPhaseSummary | reportengine::kPhaseGroupFooter);
}

void TppCustomEngine::FinishReport() {
    MarkDataExhausted();
    lastBandGenerated_ = true;
}

void TppCustomEngine::ForgetPages() {
    if (printing_) return;
    page_->Clear();
    AbsolutePageNo = 0;
    AbsolutePageCount = 0;
    runFlags_ = 0;
    phases_ = 0;
    firstPassComplete_ = false;
}
