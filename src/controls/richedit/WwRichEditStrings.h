// TwwRichEditStrings: the rich edit's published Lines. Lines are the paragraphs; files and streams carry RTF unless
// the control's PlainText is set.
#pragma once

#include "platform/rtl/StringList.h"

class TStream;
class TwwCustomRichEdit;

class TwwRichEditStrings : public TStrings {
public:
    explicit TwwRichEditStrings(TwwCustomRichEdit& edit) : edit_(edit) {}

    // The paragraphs, less a last one that is empty.
    int Count() const override;
    // Read as a rich edit reads a line: at most 4,096 characters.
    QString Get(int index) const override;
    // A line that does not exist is left alone.
    void Put(int index, const QString& text) override;
    // Before line index; past the last line, after it when the line before exists and is not empty.
    void Insert(int index, const QString& text) override;
    void Delete(int index) override;
    void Clear() override;
    void Assign(const TStrings& source) override;
    void AddStrings(const TStrings& source);
    void SetText(const QString& text);

    // The whole content as RTF, or as text with PlainText.
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;

protected:
    void SetUpdateState(bool updating) override;

private:
    TwwCustomRichEdit& edit_;
};
