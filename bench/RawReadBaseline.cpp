#include "RawReadBaseline.h"

namespace {

void rawRead(benchmark::State& state, RawSqliteWorkload& store)
{
    qsizetype rows = 0;
    for (auto _ : state)
        rows = store.readAllToday();
    state.counters["rows"] = double(rows);
    if (rows != store.todayCount())
        state.SkipWithError("the read did not give the stored to-dos");
}

} // namespace

void registerAgainstRawRead(const std::string& work, int todayCount, std::function<void(benchmark::State&)> app,
                            std::function<RawSqliteWorkload&()> raw)
{
    const std::string size = std::to_string(todayCount);
    benchmark::RegisterBenchmark((work + "/App/" + size).c_str(), std::move(app))
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((work + "/Raw/" + size).c_str(),
                                 [raw = std::move(raw)](benchmark::State& state) { rawRead(state, raw()); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}
