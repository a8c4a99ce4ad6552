#include "PlaceKeys.h"

#include <QStringList>
#include <algorithm>
#include <span>
#include <string_view>
#include <tuple>

namespace Platform::PlaceKeys {

namespace {

// The digits, in the order text compares them.
constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int base = int(digits.size());
// Keys no longer than this are made; a peer's are bounded by the model.
constexpr qsizetype longestKey = 48;
// The digits told by an object's id at the end of its keys: two objects put into one gap at
// once share a key once in 62^3 times.
constexpr int idDigits = 3;

// The digit at or below a character; a key of other characters comes only from elsewhere.
int digitAtOrBelow(QChar c)
{
    const auto above = std::upper_bound(digits.cbegin(), digits.cend(), c.unicode(),
                                        [](char16_t value, char digit) { return value < char16_t(digit); });
    return above == digits.cbegin() ? 0 : int(above - digits.cbegin()) - 1;
}

// The digit at or above a character; base when there is none.
int digitAtOrAbove(QChar c)
{
    return int(std::lower_bound(digits.cbegin(), digits.cend(), c.unicode(),
                                [](char digit, char16_t value) { return char16_t(digit) < value; })
               - digits.cbegin());
}

QString keyBetween(const QString& low, const QString& high)
{
    QString key;
    bool bounded = !high.isEmpty();
    for (qsizetype i = 0;; ++i) {
        if (bounded && i >= high.size())
            return {}; // nothing fits below a key that ends in the lowest digit
        const int lowDigit = i < low.size() ? digitAtOrBelow(low.at(i)) : 0;
        const int highDigit = bounded ? digitAtOrAbove(high.at(i)) : base;
        if (highDigit - lowDigit >= 2) {
            // Never the lowest digit last, so that a key always fits below each key made.
            key += QLatin1Char(digits[(lowDigit + highDigit) / 2]);
            return key;
        }
        key += QLatin1Char(digits[lowDigit]);
        // Below high from here on, whatever follows.
        if (highDigit != lowDigit)
            bounded = false;
    }
}

// The digits an id tells, never the lowest last (see keyBetween).
QString digitsOf(const QString& id)
{
    quint32 hash = 2166136261u; // FNV-1a
    for (const QChar c : id) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    QString told;
    for (int i = 0; i < idDigits; ++i) {
        const bool last = i == idDigits - 1;
        told += QLatin1Char(digits[last ? 1 + hash % (base - 1) : hash % base]);
        hash /= base;
    }
    return told;
}

// Keys for the objects of a run between low and high, spread so that later moves among them
// find room.
void spread(const QString& low, const QString& high, std::span<const Keyed> run, QStringList& keys)
{
    if (run.empty())
        return;
    const qsizetype before = qsizetype(run.size()) / 2;
    const QString middle = between(low, high, run[before].first);
    spread(low, middle, run.first(before), keys);
    keys.append(middle);
    spread(middle, high, run.subspan(before + 1), keys);
}

// Keys for the objects of an order so that they rise along it, keeping those of the longest
// run that rises already.
QHash<QString, QString> fitKeeping(const QList<Keyed>& order)
{
    // The longest run that rises along the order (patience sorting), to keep.
    QList<qsizetype> tails; // of runs of each length, the position of the smallest last object
    QList<qsizetype> previous(order.size(), -1);
    for (qsizetype position = 0; position < order.size(); ++position) {
        if (order.at(position).second.isEmpty())
            continue;
        const auto at = std::lower_bound(tails.begin(), tails.end(), order.at(position),
                                         [&](qsizetype tail, const Keyed& k) { return precedes(order.at(tail), k); });
        if (at != tails.begin())
            previous[position] = *(at - 1);
        if (at == tails.end())
            tails.append(position);
        else
            *at = position;
    }
    QList<bool> kept(order.size(), false);
    for (qsizetype position = tails.isEmpty() ? -1 : tails.last(); position >= 0; position = previous.at(position))
        kept[position] = true;
    // No key fits between two that share one: the later is given a new key with those put
    // between them.
    for (qsizetype position = 0, low = -1; position < order.size(); ++position) {
        if (!kept.at(position))
            continue;
        if (low >= 0 && position - low > 1 && order.at(low).second == order.at(position).second)
            kept[position] = false;
        else
            low = position;
    }
    QHash<QString, QString> keys;
    QString low;
    for (qsizetype from = 0; from < order.size();) {
        if (kept.at(from)) {
            low = order.at(from).second;
            ++from;
            continue;
        }
        qsizetype to = from;
        while (to < order.size() && !kept.at(to))
            ++to;
        QStringList run;
        spread(low, to < order.size() ? order.at(to).second : QString(),
               std::span<const Keyed>(order.constData() + from, size_t(to - from)), run);
        for (qsizetype i = 0; i < run.size(); ++i)
            keys.insert(order.at(from + i).first, run.at(i));
        from = to;
    }
    return keys;
}

// The new keys of an order that rises with them, unless one of them is long: keys grow where
// objects keep going into one gap, and before they grow long, the list is given keys anew,
// spread over it.
QHash<QString, QString> keptShort(const QList<Keyed>& order, QHash<QString, QString> keys)
{
    if (std::none_of(keys.cbegin(), keys.cend(), [](const QString& key) { return key.size() > longestKey; }))
        return keys;
    QStringList spreadOver;
    spread({}, {}, std::span<const Keyed>(order.constData(), size_t(order.size())), spreadOver);
    keys.clear();
    for (qsizetype i = 0; i < order.size(); ++i)
        keys.insert(order.at(i).first, spreadOver.at(i));
    return keys;
}

} // namespace

QString between(const QString& low, const QString& high)
{
    const QString key = keyBetween(low, high);
    if (!key.isEmpty() && key > low && (high.isEmpty() || key < high))
        return key;
    // Only keys not made here leave no room: after low, as close as the digits allow.
    return low + QLatin1Char(digits[base / 2]);
}

QString between(const QString& low, const QString& high, const QString& id)
{
    const QString key = between(low, high);
    // Whatever follows a key made between two stays between them; only a key after one not
    // made here may not.
    const QString told = key + digitsOf(id);
    return high.isEmpty() || told < high ? told : key;
}

bool precedes(const Keyed& left, const Keyed& right)
{
    return std::tie(left.second, left.first) < std::tie(right.second, right.first);
}

QHash<QString, QString> fit(const QList<Keyed>& order)
{
    return keptShort(order, fitKeeping(order));
}

QHash<QString, QString> fitAround(const QList<Keyed>& order)
{
    QStringList kept;
    for (const auto& [id, key] : order) {
        if (!key.isEmpty())
            kept.append(key);
    }
    std::sort(kept.begin(), kept.end());
    QHash<QString, QString> keys;
    QString low;
    for (qsizetype from = 0; from < order.size();) {
        if (!order.at(from).second.isEmpty()) {
            low = order.at(from).second;
            ++from;
            continue;
        }
        qsizetype to = from;
        while (to < order.size() && order.at(to).second.isEmpty())
            ++to;
        const auto above = std::upper_bound(kept.cbegin(), kept.cend(), low);
        QStringList run;
        spread(low, above == kept.cend() ? QString() : *above,
               std::span<const Keyed>(order.constData() + from, size_t(to - from)), run);
        for (qsizetype i = 0; i < run.size(); ++i)
            keys.insert(order.at(from + i).first, run.at(i));
        from = to;
    }
    if (std::none_of(keys.cbegin(), keys.cend(), [](const QString& key) { return key.size() > longestKey; }))
        return keys;
    // As the objects stand with their new keys.
    QList<Keyed> placed = order;
    for (auto& [id, key] : placed)
        key = keys.value(id, key);
    std::sort(placed.begin(), placed.end(), precedes);
    return keptShort(placed, keys);
}

} // namespace Platform::PlaceKeys
