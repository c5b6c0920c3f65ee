// The rich text memory stream: capacity in whole steps, allocation failures as stream errors.
#include "controls/richedit/WwRichMemoryStream.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

qint64 TwwRichMemoryStream::Read(void* buffer, qint64 count) {
    // Copies what is left after the position, but no more than count; a negative count or a
    // position at or past the end copies nothing.
    const qint64 moved = std::clamp<qint64>(size_ - position_, 0, std::max<qint64>(count, 0));
    if (moved > 0) std::memcpy(buffer, bytes_.constData() + position_, size_t(moved));
    position_ += moved;
    return moved;
}

qint64 TwwRichMemoryStream::Write(const void* buffer, qint64 count) {
    if (count <= 0 || position_ < 0) return 0;
    const qint64 end = position_ + count;
    // Writing past the size grows it to the end of the write and raises the capacity in whole
    // steps only when that end passes it.
    if (end > size_) {
        if (end > Capacity()) SetCapacity(end);
        size_ = end;
    }
    std::memcpy(bytes_.data() + position_, buffer, size_t(count));
    position_ = end;
    return count;
}

qint64 TwwRichMemoryStream::Seek(qint64 offset, TSeekOrigin origin) {
    const qint64 base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : size_;
    // Clamped at 0 but not at the size, so a later Write can land past the current end.
    position_ = std::max<qint64>(0, base + offset);
    return position_;
}

void TwwRichMemoryStream::SetSize(qint64 size) {
    size = std::max<qint64>(size, 0);
    // The capacity follows the new size in whole steps, so shrinking can also release memory.
    SetCapacity(size);
    // Growth is zero-filled so the new bytes read as zeros.
    if (size > size_) std::memset(bytes_.data() + size_, 0, size_t(size - size_));
    size_ = size;
    position_ = std::min(position_, size_);
}

void TwwRichMemoryStream::SetCapacity(qint64 capacity) {
    if (capacity <= 0) {
        bytes_ = QByteArray();
        return;
    }
    // Rounded up to whole steps: 1 byte takes 131072 bytes, and 131073 bytes take 262144.
    const qint64 steps = capacity / kCapacityStep + (capacity % kCapacityStep != 0);
    // The step count is checked before it is multiplied, and the total is capped at half the
    // largest qsizetype, so a huge request becomes the stream error rather than an overflow.
    if (steps > std::numeric_limits<qint64>::max() / kCapacityStep ||
        steps * kCapacityStep > qint64(std::numeric_limits<qsizetype>::max() / 2))
        throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    try {
        bytes_.resize(steps * kCapacityStep);
    } catch (const std::bad_alloc&) {
        throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    }
}
