#include "RatioReporter.h"

#include <cstdio>

namespace {

const std::string rawWay = "/Raw/";

// The way a benchmark set against raw SQLite went: through the providers or the app's own
// in-memory work; none for the raw figures.
std::string comparedWay(const std::string& name)
{
    for (const std::string way : {"/Provider/", "/App/"}) {
        if (name.find(way) != std::string::npos)
            return way;
    }
    return {};
}

std::string replaced(std::string name, const std::string& from, const std::string& to)
{
    if (const auto at = name.find(from); at != std::string::npos)
        name.replace(at, from.size(), to);
    return name;
}

// "<work>/<way>/<size>/real_time" into its work and size.
std::pair<std::string, std::string> workAndSize(const std::string& name)
{
    const std::string wayName = comparedWay(name);
    const auto way = name.find(wayName);
    const auto sizeStart = way + wayName.size();
    return {name.substr(0, way), name.substr(sizeStart, name.find('/', sizeStart) - sizeStart)};
}

std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.error_occurred || !(median || run.run_type == Run::RT_Iteration))
            continue;
        const std::string name = run.run_name.str();
        if (!m_figures.contains(name))
            m_order.push_back(name);
        else if (!median)
            continue; // a later repetition; the median stands for them all
        Figure& figure = m_figures[name];
        figure.time = run.GetAdjustedRealTime();
        figure.unit = benchmark::GetTimeUnitString(run.time_unit);
        if (const auto counter = run.counters.find("transactions"); counter != run.counters.end())
            figure.transactions = counter->second.value;
        else
            figure.transactions.reset();
    }
}

void RatioReporter::printRatios(std::ostream& out) const
{
    out << "\nProvider (or the app in memory) against raw SQLite (real time per operation)\n";
    char line[200];
    std::snprintf(line, sizeof line, "%-16s %8s %14s %14s %7s %14s\n", "work", "store", "provider", "raw", "ratio",
                  "transactions");
    out << line;
    std::map<std::string, std::map<int, double>> providerTimes;
    for (const std::string& name : m_order) {
        const std::string way = comparedWay(name);
        if (way.empty())
            continue;
        const auto raw = m_figures.find(replaced(name, way, rawWay));
        if (raw == m_figures.end())
            continue;
        const Figure& provider = m_figures.at(name);
        const auto [work, size] = workAndSize(name);
        providerTimes[work][std::stoi(size)] = provider.time;
        const std::string transactions = provider.transactions && raw->second.transactions
            ? formatted("%.2f", *provider.transactions) + " / " + formatted("%.2f", *raw->second.transactions)
            : std::string();
        std::snprintf(line, sizeof line, "%-16s %8s %11.1f %-2s %11.1f %-2s %6.2fx %14s\n", work.c_str(), size.c_str(),
                      provider.time, provider.unit.c_str(), raw->second.time, raw->second.unit.c_str(),
                      provider.time / raw->second.time, transactions.c_str());
        out << line;
    }
    for (const auto& [work, bySize] : providerTimes) {
        if (bySize.size() < 2)
            continue;
        const auto& [smallest, smallestTime] = *bySize.begin();
        for (const auto& [size, time] : bySize) {
            if (size == smallest)
                continue;
            std::snprintf(line, sizeof line, "%s through the provider, %d against %d to-dos: %.2fx\n", work.c_str(),
                          size, smallest, time / smallestTime);
            out << line;
        }
    }
}
