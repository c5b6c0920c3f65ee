// How the desktop engine reads a compiled filter expression block: checked slot by slot, turned into one Jet
// SQL condition over the table's columns so that the store itself skips the records.
#pragma once

#include "platform/db/DesktopEngine.h"

namespace db::desktop {

// Deeper trees are refused: the store's own expression depth is bounded.
inline constexpr int kMaxFilterDepth = 400;

// columns: the table's column names (compared without case). Parameters are named paramPrefix + a number.
Result FilterBlockToSql(const QByteArray& block, const QStringList& columns, const QString& paramPrefix,
                        QString& condition, QVariantHash& binds);

}  // namespace db::desktop
