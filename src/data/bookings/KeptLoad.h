// What a container's last load was asked and the file's mark it read the rows at: a load asked the same while
// the mark holds would lay out the very same bookings, so the container keeps what it has.
#pragma once

#include "data/bookings/ResourceList.h"
#include "platform/db/ADOConnection.h"
#include "platform/sql/Connection.h"

#include <QList>
#include <optional>

namespace data {

class KeptLoad {
public:
    // The resources as the caller gave them (ids, names, descriptions, in order) and the load's other arguments.
    KeptLoad(const TResourceList& resources, QList<double> arguments) : arguments_(std::move(arguments)) {
        for (int i = 0; i < resources.GetCount(); ++i) resources_.AddItem(*resources.GetItem(i));
    }

    // The mark of the file read now, when what is read may be kept by it; read within the load's ReadTogether, so
    // that the rows read after it are the rows of this mark.
    static std::optional<sql::ChangeMark> MarkNow(const sql::Connection& engine) {
        if (!engine.MayKeepReads()) return std::nullopt;
        return engine.Mark();
    }

    // Begins a load's read of the file on the connection, when there is one, and marks what is asked with the mark
    // read there; true when the kept load holds what is asked, which the container then keeps.
    static bool Keeps(const std::optional<KeptLoad>& kept, KeptLoad& asked, TADOConnection* connection,
                      std::optional<sql::ReadTogether>& together) {
        if (!connection) return false;
        const sql::Connection& engine = connection->Engine();
        together.emplace(engine);
        asked.SetMark(MarkNow(engine));
        return kept && kept->Holds(asked);
    }

    bool Holds(const KeptLoad& asked) const {
        if (!mark_ || mark_ != asked.mark_ || arguments_ != asked.arguments_) return false;
        if (resources_.GetCount() != asked.resources_.GetCount()) return false;
        for (int i = 0; i < resources_.GetCount(); ++i) {
            const TResourceItem& a = *resources_.GetItem(i);
            const TResourceItem& b = *asked.resources_.GetItem(i);
            if (a.ResourceId != b.ResourceId || a.ResourceName != b.ResourceName || a.Description != b.Description)
                return false;
        }
        return true;
    }

    void SetMark(std::optional<sql::ChangeMark> mark) { mark_ = mark; }
    const std::optional<sql::ChangeMark>& Mark() const { return mark_; }

private:
    TResourceList resources_;
    QList<double> arguments_;
    std::optional<sql::ChangeMark> mark_;
};

}  // namespace data
