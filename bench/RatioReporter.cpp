#include "RatioReporter.h"

#include <cstdio>

namespace {

// What a figure of the compared ways is set against, each that was run.
const std::string otherWays[] = {"/Raw/", "/RawInsert/", "/OneHop/", "/WindowRead/"};

// The way a benchmark set against another went: through the providers or the app's own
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

RatioReporter::RatioReporter(std::vector<std::pair<std::string, std::string>> comparedWorks)
    : m_comparedWorks(std::move(comparedWorks))
{
}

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
    out << "\nProvider (or the app in memory) against raw SQLite or one hop (real time per operation)\n";
    char line[200];
    std::snprintf(line, sizeof line, "%-16s %8s %14s %8s %14s %7s %14s\n", "work", "store", "provider", "against",
                  "time", "ratio", "transactions");
    out << line;
    std::map<std::string, std::map<int, double>> providerTimes;
    for (const std::string& name : m_order) {
        const std::string compared = comparedWay(name);
        if (compared.empty())
            continue;
        const Figure& provider = m_figures.at(name);
        const auto [work, size] = workAndSize(name);
        providerTimes[work][std::stoi(size)] = provider.time;
        for (const std::string& way : otherWays) {
            const auto other = m_figures.find(replaced(name, compared, way));
            if (other == m_figures.end())
                continue;
            const std::string transactions = provider.transactions && other->second.transactions
                ? formatted("%.2f", *provider.transactions) + " / " + formatted("%.2f", *other->second.transactions)
                : std::string();
            std::snprintf(line, sizeof line, "%-16s %8s %11.1f %-2s %8s %11.1f %-2s %6.2fx %14s\n", work.c_str(),
                          size.c_str(), provider.time, provider.unit.c_str(), way.substr(1, way.size() - 2).c_str(),
                          other->second.time, other->second.unit.c_str(), provider.time / other->second.time,
                          transactions.c_str());
            out << line;
        }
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
    for (const auto& [work, against] : m_comparedWorks) {
        const auto times = providerTimes.find(work);
        const auto otherTimes = providerTimes.find(against);
        if (times == providerTimes.end() || otherTimes == providerTimes.end())
            continue;
        for (const auto& [size, time] : times->second) {
            if (const auto other = otherTimes->second.find(size); other != otherTimes->second.end()) {
                std::snprintf(line, sizeof line, "%s against %s through the provider, %d to-dos: %.2fx\n", work.c_str(),
                              against.c_str(), size, time / other->second);
                out << line;
            }
        }
    }
}
