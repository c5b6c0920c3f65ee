// Event-driven pipelines over tables held in the test, and the record walk the engine runs over a pipeline.
#pragma once

#include "reportengine/core/ppDBJIT.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace pipeline_test {

// A JIT pipeline over rows of values by column name, counting the calls of its handlers.
struct TableRows {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
};

inline TppJITPipeline* MakeTablePipeline(reportengine::EngineComponent* owner, const QString& name,
                                         const TableRows& table, int* valueCalls = nullptr) {
    auto* pipeline = new TppJITPipeline(owner);
    pipeline->SetName(name);
    pipeline->RecordCount = static_cast<int>(table.rows.size());
    for (const QString& column : table.columns) pipeline->DefineField(column, dtString, 20);
    pipeline->OnGetFieldValue = [pipeline, table, valueCalls](const QString& fieldName) -> QVariant {
        if (valueCalls) ++*valueCalls;
        const int column = static_cast<int>(table.columns.indexOf(fieldName));
        const int row = pipeline->RecordIndex() - pipeline->InitialIndex;
        if (column < 0 || row < 0 || row >= static_cast<int>(table.rows.size())) return QVariant();
        return table.rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    };
    return pipeline;
}

// The engine's walk: First, then a record and Next until EOF; answers what read(pipeline) gives per record.
template <class Read>
auto WalkRecords(TppDataPipeline& pipeline, Read read, int limit = 1000) {
    std::vector<decltype(read(pipeline))> records;
    pipeline.First();
    if (pipeline.StateContains(TppDataPipeline::NoRecords)) return records;
    do {
        records.push_back(read(pipeline));
        pipeline.Next();
    } while (!pipeline.GetEOF() && static_cast<int>(records.size()) < limit);
    return records;
}

}  // namespace pipeline_test
