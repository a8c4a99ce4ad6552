#include "PlaceKeys.h"

#include <QStringList>
#include <algorithm>
#include <string_view>

namespace Platform::PlaceKeys {

namespace {

// The digits, in the order text compares them.
constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int base = int(digits.size());
// Keys no longer than this are made; a peer's are bounded by the model.
constexpr qsizetype longestKey = 48;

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

// Keys for count objects between low and high, spread so that later moves among them find room.
void spread(const QString& low, const QString& high, qsizetype count, QStringList& keys)
{
    if (count == 0)
        return;
    const QString middle = between(low, high);
    const qsizetype before = count / 2;
    spread(low, middle, before, keys);
    keys.append(middle);
    spread(middle, high, count - before - 1, keys);
}

// Keys for the objects of an order so that they rise along it, keeping those of the longest
// run of keys that rise already.
QHash<QString, QString> fitKeeping(const QList<std::pair<QString, QString>>& order)
{
    // The longest run of keys that rise along the order (patience sorting), to keep.
    QList<qsizetype> tails; // of runs of each length, the position of the smallest last key
    QList<qsizetype> previous(order.size(), -1);
    for (qsizetype position = 0; position < order.size(); ++position) {
        const QString& key = order.at(position).second;
        if (key.isEmpty())
            continue;
        const auto at = std::lower_bound(tails.begin(), tails.end(), key,
                                         [&](qsizetype tail, const QString& k) { return order.at(tail).second < k; });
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
        spread(low, to < order.size() ? order.at(to).second : QString(), to - from, run);
        for (qsizetype i = 0; i < run.size(); ++i)
            keys.insert(order.at(from + i).first, run.at(i));
        from = to;
    }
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

QHash<QString, QString> fit(const QList<std::pair<QString, QString>>& order)
{
    QHash<QString, QString> keys = fitKeeping(order);
    // Keys grow where objects keep going into one gap; before they grow long, the list is
    // given keys anew, spread over it.
    if (std::none_of(keys.cbegin(), keys.cend(), [](const QString& key) { return key.size() > longestKey; }))
        return keys;
    QStringList spreadOver;
    spread({}, {}, order.size(), spreadOver);
    keys.clear();
    for (qsizetype i = 0; i < order.size(); ++i)
        keys.insert(order.at(i).first, spreadOver.at(i));
    return keys;
}

} // namespace Platform::PlaceKeys
