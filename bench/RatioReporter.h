#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The console report, remembering each benchmark's time (the median when runs are
// repeated) and write transactions, so that each provider figure can afterwards be set
// against the raw SQLite figure of the same work.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // One line per provider benchmark with its raw counterpart, then the day read's
    // growth from the smallest store to each larger one.
    void printRatios(std::ostream& out) const;

private:
    struct Figure
    {
        double time = 0;
        std::string unit;
        std::optional<double> transactions;
    };

    std::map<std::string, Figure> m_figures;
    std::vector<std::string> m_order;
};
