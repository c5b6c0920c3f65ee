// Cacheables, the cache manager and the temporary files it falls back to.
#include "reportengine/core/ppCache.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/Files.h"
#include "reportengine/core/ppTypes.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EngineObject;

namespace {

const TraUnitRegistration<TraTppCacheableRTTI> cacheUnitRegistration;

// Cache files may hold report data: whatever a manager leaves behind goes at program end.
struct CacheFileJanitor {
    // At static destruction this deletes every cache file still listed; files already removed
    // through RemoveCacheFile are no longer in the list, so each file is removed once.
    ~CacheFileJanitor() {
        for (const QString& name : names) QFile::remove(name);
    }
    QMutex lock;
    QStringList names;
};

// A function-local static, so the janitor is built on first use and is still alive when any
// manager creates a file during static initialization.
CacheFileJanitor& CacheFiles() {
    static CacheFileJanitor janitor;
    return janitor;
}

// A new empty file named "cch" + a unique part in the folder, readable and writable by its owner only.
QString CreateCacheFile(const QString& folder) {
    // mkstemp overwrites the trailing six X's in place, so the pattern must be a writable byte
    // buffer in the local file-name encoding.
    QByteArray pattern = QFile::encodeName(IncludeTrailingPathDelimiter(folder) + QStringLiteral("cchXXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    const QString name = QFile::decodeName(pattern);
    if (fd < 0)
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
    // The name is recorded under the lock so that a file the manager never removes is still
    // deleted at exit, even when managers on several threads create files.
    CacheFileJanitor& janitor = CacheFiles();
    QMutexLocker guard(&janitor.lock);
    janitor.names.append(name);
    return name;
}

// Deletes the file and drops it from the janitor's list, so the exit cleanup does not try it
// again.
void RemoveCacheFile(const QString& name) {
    QFile::remove(name);
    CacheFileJanitor& janitor = CacheFiles();
    QMutexLocker guard(&janitor.lock);
    janitor.names.removeAll(name);
}

// Writes the record at its offset, filling the stream with zeros up to it; false when the write failed.
bool WriteCacheRecord(TStream& stream, qint64 offset, const void* record, qint64 size) {
    // Stream errors become a false result, so the caller treats a thrown error and a short write
    // the same way.
    try {
        if (rtl::FaultInjection::Fails()) return false;
        const qint64 end = stream.Size();
        // Filling the gap keeps the stream contiguous. With 16-byte records, offset 48 and a
        // 16-byte stream, 32 zero bytes are appended before the record is written at 48.
        if (offset > end) {
            const QByteArray zeros(offset - end, '\0');
            stream.Seek(0, soEnd);
            if (stream.Write(zeros.constData(), zeros.size()) != zeros.size()) return false;
        }
        stream.Seek(offset, soBeginning);
        return stream.Write(record, size) == size;
    } catch (const EStreamError&) {
        return false;
    }
}

}  // namespace

// ---- TppCacheable

const EngineClass& TppCacheable::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCacheable"), &TppRelative::StaticClass());
    return cls;
}

TppCacheable::TppCacheable(EngineComponent* owner) : TppRelative(owner) {}

TppCacheable::~TppCacheable() = default;

// Records are interleaved per page: page p holds cacheCount_ records of this size, and this member
// takes slot cachePosition_. With size 16, count 3, position 2 and page 4 the offset is 16*(4*3+2)
// = 224. The 64-bit casts keep large page numbers from overflowing int.
qint64 TppCacheable::RecordOffset(int aPageNo) const {
    return static_cast<qint64>(cacheRecordSize_) * (static_cast<qint64>(aPageNo) * cacheCount_ + cachePosition_);
}

// Returns the bytes read. It returns 0 when there is no stream, the record size is not positive,
// or the offset lies past the stream's end, as for a page never saved.
qint64 TppCacheable::RestoreState(int aPageNo, void* aRecord) {
    if (!cacheStream_ || cacheRecordSize_ <= 0) return 0;
    const qint64 offset = RecordOffset(aPageNo);
    const qint64 size = cacheStream_->Size();
    if (offset >= size) return 0;
    cacheStream_->Seek(offset, soBeginning);
    // A record is taken whole or not at all: memory holding all of it is read in place (this runs for every
    // member at every page), a file through a buffer, as a failing read may have filled part of it.
    if (offset + cacheRecordSize_ <= size && dynamic_cast<TMemoryStream*>(cacheStream_))
        return cacheStream_->Read(aRecord, cacheRecordSize_);
    // The buffer leaves aRecord untouched unless the whole record arrives.
    QByteArray buffer(cacheRecordSize_, '\0');
    const qint64 read = cacheStream_->Read(buffer.data(), cacheRecordSize_);
    if (read == cacheRecordSize_) std::memcpy(aRecord, buffer.constData(), static_cast<size_t>(read));
    return read == cacheRecordSize_ ? read : 0;
}

// On the first failure the write-failed event lets a listening manager move the streams to files
// and re-place the members. That is why cacheStream_ is tested and read again before the retry. A
// second failure raises the retry-failed event.
void TppCacheable::SaveState(int aPageNo, const void* aRecord) {
    if (!cacheStream_) return;
    if (WriteCacheRecord(*cacheStream_, RecordOffset(aPageNo), aRecord, cacheRecordSize_)) return;
    BroadcastEvent(this, reportengine::kEventCacheWriteFailed, nullptr);
    if (cacheStream_ && WriteCacheRecord(*cacheStream_, RecordOffset(aPageNo), aRecord, cacheRecordSize_)) return;
    BroadcastEvent(this, reportengine::kEventCacheRetryFailed, nullptr);
    // Without a manager to end generation, a lost record must not pass for a saved one.
    throw EPrintError(QStringLiteral("The state of page %1 could not be written to the page cache.").arg(aPageNo));
}

// ---- TppCacheManager

const EngineClass& TppCacheManager::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCacheManager"), &TppCommunicator::StaticClass());
    return cls;
}

// The two failure events are enabled here so that the cacheables' broadcasts reach EventNotify.
TppCacheManager::TppCacheManager(EngineComponent* aOwner)
    : TppCommunicator(aOwner), temporaryFolder_(QDir::tempPath()) {
    EventMask().set(reportengine::kEventCacheWriteFailed);
    EventMask().set(reportengine::kEventCacheRetryFailed);
}

TppCacheManager::~TppCacheManager() = default;

// Clearing before the base dismantle detaches the members and deletes the cache files while the
// manager still exists.
void TppCacheManager::Dismantle() {
    Clear();
    TppCommunicator::Dismantle();
}

// Null and duplicate members are ignored. A new member makes the placement stale, so the next
// RefreshMembers reassigns counts and positions.
void TppCacheManager::AddCacheable(TppCacheable* aCacheable) {
    if (!aCacheable || std::find(members_.begin(), members_.end(), aCacheable) != members_.end()) return;
    members_.push_back(aCacheable);
    membersPlaced_ = false;
    aCacheable->AddEventListener(this);
}

// Detaching the stream makes the member's later saves and restores do nothing. placedBy_ is reset
// only when this manager set it. aCacheable must not be null.
void TppCacheManager::RemoveCacheable(TppCacheable* aCacheable) {
    aCacheable->cacheStream_ = nullptr;
    if (aCacheable->placedBy_ == this) aCacheable->placedBy_ = nullptr;
    std::erase(members_, aCacheable);
    membersPlaced_ = false;
    aCacheable->RemoveEventListener(this);
}

void TppCacheManager::Reset() {
    Clear();
    Rebuild();
}

// Members come from the owner only when it is a CacheableSource; otherwise only the members
// already added get slots.
void TppCacheManager::Rebuild() {
    if (auto* source = dynamic_cast<reportengine::CacheableSource*>(Owner())) {
        std::vector<TppCacheable*> cacheables;
        source->ListCacheables(cacheables);
        for (TppCacheable* cacheable : cacheables) AddCacheable(cacheable);
    }
    AllocateSlots();
}

void TppCacheManager::SetCacheables(const std::vector<TppCacheable*>& aList) {
    Clear();
    for (TppCacheable* cacheable : aList) AddCacheable(cacheable);
    AllocateSlots();
}

// A linear search; there is one stream per distinct record size.
TppCacheManager::SizeStream* TppCacheManager::StreamOfSize(int recordSize) {
    for (SizeStream& entry : streams_)
        if (entry.recordSize == recordSize) return &entry;
    return nullptr;
}

// Each temporary file is listed in temporaryFiles_ so that Clear can delete it.
std::unique_ptr<TStream> TppCacheManager::NewStream() {
    if (storage_ == reportengine::CacheStorage::Memory) return std::make_unique<TMemoryStream>();
    const QString name = CreateCacheFile(temporaryFolder_);
    temporaryFiles_.append(name);
    return std::make_unique<TFileStream>(name, fmOpenReadWrite);
}

// Each member is counted into the stream for its record size, and a stream is created the first
// time a size is seen.
void TppCacheManager::AllocateSlots() {
    for (TppCacheable* member : members_) {
        SizeStream* entry = StreamOfSize(member->CacheRecordSize());
        if (!entry) {
            streams_.push_back({member->CacheRecordSize(), 0, NewStream()});
            entry = &streams_.back();
        }
        ++entry->members;
    }
    membersPlaced_ = false;
    RefreshMembers();
}

// Fast path: when the placement is current and each member was placed by this manager, only the
// page count is copied. Otherwise counts and positions are rebuilt. For sizes 8, 16, 8 the members
// get (count 2, position 0), (1, 0) and (2, 1).
void TppCacheManager::RefreshMembers() {
    if (membersPlaced_ && std::all_of(members_.begin(), members_.end(),
                                      [this](const TppCacheable* member) { return member->placedBy_ == this; })) {
        for (TppCacheable* member : members_) member->cachePageCount_ = lastCachedPage_;
        return;
    }
    membersPlaced_ = true;
    std::map<int, int> counts;
    // All counts are taken first, because each member needs its group's total before the positions
    // are handed out.
    for (const TppCacheable* member : members_) ++counts[member->CacheRecordSize()];
    std::map<int, int> seen;
    for (TppCacheable* member : members_) {
        const int size = member->CacheRecordSize();
        SizeStream* entry = StreamOfSize(size);
        // A member whose size has no stream gets null, so its saves and restores do nothing.
        member->cacheStream_ = entry ? entry->stream.get() : nullptr;
        member->cachePageCount_ = lastCachedPage_;
        member->cacheCount_ = counts[size];
        member->cachePosition_ = seen[size]++;
        member->placedBy_ = this;
    }
}

void TppCacheManager::SavePage(int aPageNo) {
    RefreshMembers();
    for (size_t i = 0; i < members_.size(); ++i) members_[i]->SaveToCache(aPageNo);
    // Keeps the highest page saved; saving an earlier page again does not lower it.
    lastCachedPage_ = std::max(lastCachedPage_, aPageNo);
}

void TppCacheManager::RestorePage(int aPageNo) {
    RefreshMembers();
    for (size_t i = 0; i < members_.size(); ++i) members_[i]->RestoreFromCache(aPageNo);
}

// Keeps pages 0 to aPageCount-1. With 16-byte records, 3 members and 5 pages, a stream is cut to
// 240 bytes. Members are told of the cut only when NotifyOnDump is set.
void TppCacheManager::Truncate(int aPageCount) {
    if (lastCachedPage_ == -1) return;
    if (NotifyOnDump) {
        RefreshMembers();
        for (TppCacheable* member : members_) {
            member->CacheDumped(aPageCount);
            member->cachePageCount_ = aPageCount - 1;
        }
    }
    for (SizeStream& entry : streams_)
        entry.stream->SetSize(static_cast<qint64>(entry.recordSize) * entry.members * aPageCount);
    lastCachedPage_ = aPageCount - 1;
}

// Members are told that no page is cached before they are detached. The streams are then
// destroyed, and cache files are deleted only when storage has switched to files.
void TppCacheManager::Clear() {
    RefreshMembers();
    for (TppCacheable* member : members_) {
        member->CacheDumped(0);
        member->cachePageCount_ = -1;
    }
    lastCachedPage_ = -1;
    while (!members_.empty()) RemoveCacheable(members_.front());
    while (!streams_.empty()) streams_.pop_back();
    membersPlaced_ = false;
    if (storage_ == reportengine::CacheStorage::TemporaryFiles) {
        for (const QString& name : temporaryFiles_) RemoveCacheFile(name);
        temporaryFiles_.clear();
    }
}

// A failure after the move to files ends generation. Otherwise each stream's content is copied
// into a new temporary file that is positioned at its end, and the members are re-placed so their
// cacheStream_ points at the file streams.
void TppCacheManager::SwitchToFiles() {
    if (storage_ == reportengine::CacheStorage::TemporaryFiles) FailGeneration();
    storage_ = reportengine::CacheStorage::TemporaryFiles;
    for (SizeStream& entry : streams_) {
        std::unique_ptr<TStream> file = NewStream();
        file->CopyFrom(*entry.stream, 0);
        file->Seek(0, soEnd);
        entry.stream = std::move(file);
    }
    membersPlaced_ = false;
    RefreshMembers();
}

// Always throws.
void TppCacheManager::FailGeneration() {
    // Ending generation at the engine's next check belongs to the engine; the error stops it here.
    throw EPrintError(QStringLiteral("The page cache could not be written."));
}

// A cacheable that is being destroyed is removed, so no member pointer outlives its object.
void TppCacheManager::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppCommunicator::Notify(aCommunicator, aOperation);
    if (aOperation == reportengine::kNotifyDestroying)
        if (auto* cacheable = dynamic_cast<TppCacheable*>(aCommunicator)) RemoveCacheable(cacheable);
}

// Events from other senders are ignored.
void TppCacheManager::EventNotify(TppCommunicator* aSender, int aEventId, TraParamList*) {
    if (!dynamic_cast<TppCacheable*>(aSender)) return;
    if (aEventId == reportengine::kEventCacheWriteFailed) SwitchToFiles();
    else if (aEventId == reportengine::kEventCacheRetryFailed) FailGeneration();
}

// ---- TraTppCacheableRTTI

namespace {

// One list serves GetPropList, GetPropRec and GetPropValue, and gives the order in which the
// properties are listed.
const char* const cacheableDescribedNames[] = {"CacheCount", "CachePageCount", "CachePosition", "CacheRecordSize",
                                               "CacheStream"};

// Property names match regardless of case.
bool CacheableNameIs(const QString& name, const char* described) {
    return name.compare(QLatin1String(described), Qt::CaseInsensitive) == 0;
}

bool IsCacheableName(const QString& name) {
    return std::any_of(std::begin(cacheableDescribedNames), std::end(cacheableDescribedNames),
                       [&](const char* described) { return CacheableNameIs(name, described); });
}

}  // namespace

void TraTppCacheableRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppRelativeRTTI::GetPropList(cls, list);
    for (const char* name : cacheableDescribedNames) AddPropToList(list, QLatin1String(name));
}

const EngineClass& TraTppCacheableRTTI::GetRefClass() const { return TppCacheable::StaticClass(); }

// CacheStream is described as a class reference of type TStream, and the other four as integers.
bool TraTppCacheableRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (!IsCacheableName(name)) return TraTppRelativeRTTI::GetPropRec(cls, name, rec);
    if (CacheableNameIs(name, "CacheStream")) {
        InitPropRec(name, DataCode::ClassReference, true, rec);
        rec.TypeName = QStringLiteral("TStream");
    } else {
        InitPropRec(name, DataCode::Integer, true, rec);
    }
    return true;
}

bool TraTppCacheableRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* cacheable = dynamic_cast<TppCacheable*>(object);
    if (!cacheable || !IsCacheableName(name)) return TraTppRelativeRTTI::GetPropValue(object, name, value);
    // The final else covers CacheStream, because the name is known to be one of the five.
    if (CacheableNameIs(name, "CacheCount")) value = cacheable->CacheCount();
    else if (CacheableNameIs(name, "CachePageCount")) value = cacheable->CachePageCount();
    else if (CacheableNameIs(name, "CachePosition")) value = cacheable->CachePosition();
    else if (CacheableNameIs(name, "CacheRecordSize")) value = cacheable->CacheRecordSize();
    else value = QVariant::fromValue(cacheable->CacheStream());
    return true;
}

// The cache properties are refused for writing, so they change only through the manager.
bool TraTppCacheableRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    if (IsCacheableName(name)) return false;
    return TraTppRelativeRTTI::SetPropValue(object, name, value);
}
