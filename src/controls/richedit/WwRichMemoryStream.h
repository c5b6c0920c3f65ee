// TwwRichMemoryStream: the memory stream every move of rich text goes through; it grows in 128 KB steps so that
// large documents are rarely moved in memory.
#pragma once

#include "platform/rtl/Streams.h"

#include <QByteArray>

class TwwRichMemoryStream : public TStream {
public:
    static constexpr qint64 kCapacityStep = 131072;

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    // A size of 0 frees the memory.
    void SetSize(qint64 size) override;
    qint64 Size() override { return size_; }

    // Always a multiple of the step; raises EStreamError "Out of memory while expanding memory stream".
    qint64 Capacity() const { return bytes_.size(); }
    void SetCapacity(qint64 capacity);
    // The bytes written, without the spare capacity.
    QByteArray Bytes() const { return bytes_.left(size_); }
    void Clear() { SetSize(0); }

private:
    QByteArray bytes_;
    qint64 size_ = 0;
    qint64 position_ = 0;
};
