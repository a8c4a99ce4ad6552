#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The console report, remembering each benchmark's time (the median when runs are
// repeated) and write transactions, so that each provider figure can afterwards be set
// against the figure of the same work done another way: by raw SQLite or in one hop.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Pairs of works whose provider figures are set against each other, store by store.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> comparedWorks);

    void ReportRuns(const std::vector<Run>& runs) override;

    // One line per provider benchmark with its counterpart, then each work's growth from
    // the smallest store to each larger one, then the compared works.
    void printRatios(std::ostream& out) const;

private:
    struct Figure
    {
        double time = 0;
        std::string unit;
        std::optional<double> transactions;
    };

    const std::vector<std::pair<std::string, std::string>> m_comparedWorks;
    std::map<std::string, Figure> m_figures;
    std::vector<std::string> m_order;
};
