// The text file device: a page's saved texts sorted by their save order key, each band print one line.
#include "reportengine/core/ppFilDevText.h"

#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"

#include <algorithm>

using reportengine::EngineClass;

namespace {

constexpr qint32 kTextTextFile = 37;

const TppDeviceClass& TextFileDeviceClass() {
    static const TppDeviceClass deviceClass{TppTextFileDevice::StaticClass(), QStringLiteral("TextFile")};
    return deviceClass;
}

// Registers the device class while the program loads, and unregisters it when static objects are
// destroyed at exit.
struct TextFileDeviceRegistration {
    TextFileDeviceRegistration() { RegisterDeviceClass(&TextFileDeviceClass()); }
    ~TextFileDeviceRegistration() { UnregisterDeviceClass(&TextFileDeviceClass()); }
};
const TextFileDeviceRegistration textFileDeviceRegistration;

// Only comma and tab files join fields with a separator; fixed-length and custom records, and any
// other type, are joined with nothing in between.
QString Separator(TppFileType fileType) {
    switch (fileType) {
        case ftComma: return QStringLiteral(",");
        case ftTab: return QStringLiteral("\t");
        default: return QString();
    }
}

// The page's texts marked for saving, in band print then save number order.
std::vector<const TppDrawText*> SavedFields(const TppPage& page) {
    std::vector<std::pair<QString, const TppDrawText*>> keyed;
    for (int i = 0; i < page.GetDrawCommandCount(); ++i) {
        const auto* text = dynamic_cast<const TppDrawText*>(page.GetDrawCommand(i));
        // A text is saved only when both its band and its component mark it for saving.
        if (text && text->BandSave && text->ComponentSave) keyed.emplace_back(text->GetSaveOrderKey(), text);
    }
    // A stable sort, so texts with equal keys keep the order of the page's draw commands.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<const TppDrawText*> fields;
    for (const auto& entry : keyed) fields.push_back(entry.second);
    return fields;
}

}  // namespace

const EngineClass& TppTextFileDevice::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppTextFileDevice"), &TppFileDevice::StaticClass());
        reportengine::ClassBuilder<TppTextFileDevice>(info).Creatable();
        return info;
    }();
    return cls;
}

QString TppTextFileDevice::Description(int) const { return EngineText(kTextTextFile); }

void TppTextFileDevice::SetFileType(TppFileType value) {
    // A change while a job is running is ignored, so every page of a job has the same file type.
    if (!Busy()) fileType_ = value;
}

void TppTextFileDevice::StartJob() {
    // Resets the line counter and position flags before the base class starts the job.
    state_ = LineState();
    TppFileDevice::StartJob();
}

void TppTextFileDevice::EndJob() {
    state_ = LineState();
    TppFileDevice::EndJob();
}

void TppTextFileDevice::ReceivePage(TppPage& page) {
    TppFileDevice::ReceivePage(page);
    // The base class handles the page first; pages outside the requested range, or pages arriving
    // when no job is running, are not written.
    if (!RequestedPage() || !Busy()) return;
    ShowPageStatus(&page);
    // A message page is shown in the status but writes nothing to the file.
    if (!MessagePage()) WritePage(page);
}

QString TppTextFileDevice::FieldText(const TppDrawText& field) {
    QString text = field.Text;
    // Fixed-length fields go through PadToLength with their SaveLength and alignment, and a comma
    // file wraps a text containing a comma or space in double quotes; the handler runs after this,
    // so it sees and may replace the shaped text.
    if (fileType_ == ftFixedLength) text = PadToLength(text, field.SaveLength, field.Alignment());
    else if (fileType_ == ftComma && (text.contains(u',') || text.contains(u' '))) text = u'"' + text + u'"';
    if (OnSaveField) OnSaveField(this, field.TextComponent, text);
    return text;
}

void TppTextFileDevice::WritePage(const TppPage& page) {
    const std::vector<const TppDrawText*> fields = SavedFields(page);
    if (fields.empty()) return;
    const QString separator = Separator(fileType_);
    state_.firstFieldOfPage = true;
    state_.lastLineOfPage = false;
    state_.firstLineOfReport = page.AbsolutePageNo == 1;
    const int lastBandSaveNo = fields.back()->BandSaveNo;
    // Consecutive fields with the same BandSaveNo make one line: with BandSaveNo values 1, 1, 2
    // and texts a, b, c in a comma file, the page writes a,b and then c.
    for (size_t start = 0; start < fields.size();) {
        const int bandSaveNo = fields[start]->BandSaveNo;
        size_t end = start;
        while (end < fields.size() && fields[end]->BandSaveNo == bandSaveNo) ++end;
        state_.fieldCount = 0;
        state_.firstFieldOfLine = true;
        state_.lastFieldOfLine = false;
        // Only the band print numbered like the page's last field, on the report's last page,
        // counts as the report's last line.
        state_.lastLineOfReport = page.LastPage && bandSaveNo == lastBandSaveNo;
        QString line;
        for (size_t i = start; i < end; ++i) {
            state_.lastFieldOfLine = i + 1 == end;
            state_.lastLineOfPage = i + 1 == fields.size();
            const QString text = FieldText(*fields[i]);
            state_.firstFieldOfPage = false;
            if (!state_.firstFieldOfLine) line += separator;
            state_.firstFieldOfLine = false;
            line += text;
            ++state_.fieldCount;
        }
        if (!line.isEmpty()) {
            WriteText(line);
            // Custom files get no line ends from the device, and no line end follows the final
            // line of the report's last page, so the file does not end with one.
            if (fileType_ != ftCustom && !(page.LastPage && end == fields.size())) WriteLineEnd();
        }
        state_.firstLineOfReport = false;
        // Counts every band print across the whole job, even one whose line came out empty.
        ++state_.lineCount;
        start = end;
    }
}
