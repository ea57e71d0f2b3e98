#include "pair_table.h"

#include "double_bits.h"

#include <algorithm>
#include <array>

namespace ohmpair {
namespace {

double PairValue(double a, double b, PairJoin join) {
    return join == PairJoin::Series ? a + b : a * b / (a + b);
}

struct Entry {
    std::uint32_t Key;
    std::uint32_t Pair;
};

// Stable LSD radix sort on the 32-bit keys, two passes of 16 bits.
void RadixSort(std::vector<Entry>& entries) {
    std::vector<Entry> other(entries.size());
    std::vector<std::size_t> counts(std::size_t{1} << 16);
    for (const unsigned pass : {0U, 16U}) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const Entry& e : entries)
            ++counts[(e.Key >> pass) & 0xFFFFU];
        std::size_t at = 0;
        for (std::size_t& count : counts) {
            const std::size_t n = count;
            count = at;
            at += n;
        }
        for (const Entry& e : entries)
            other[counts[(e.Key >> pass) & 0xFFFFU]++] = e;
        entries.swap(other);
    }
}

} // namespace

PairTable::PairTable(const std::vector<MicroOhms>& values, PairJoin join) {
    const std::size_t n = values.size();
    if (n == 0 || n > 65536)
        return;
    const auto v = [&values](std::size_t i) { return static_cast<double>(values[i]); };
    // The smallest pair value is the smallest value's with itself, the largest the largest's.
    const std::uint64_t low = DoubleBits(PairValue(v(0), v(0), join));
    const std::uint64_t high = DoubleBits(PairValue(v(n - 1), v(n - 1), join));
    unsigned keyShift = 0;
    while (((high - low) >> keyShift) > 0xFFFFFFFFU)
        ++keyShift;
    std::vector<Entry> entries;
    entries.reserve(n * (n + 1) / 2);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j)
            entries.push_back(
                {static_cast<std::uint32_t>((DoubleBits(PairValue(v(i), v(j), join)) - low) >> keyShift),
                 static_cast<std::uint32_t>(i << 16 | j)});
    RadixSort(entries);
    values_.resize(entries.size());
    pairs_.resize(entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::uint32_t pair = entries[e].Pair;
        double value = PairValue(v(pair >> 16), v(pair & 0xFFFFU), join);
        // Entries of one key are in index order; move each back to its place among them.
        std::size_t at = e;
        while (at > 0 && values_[at - 1] > value) {
            values_[at] = values_[at - 1];
            pairs_[at] = pairs_[at - 1];
            --at;
        }
        values_[at] = value;
        pairs_[at] = pair;
    }
    entries.clear();
    entries.shrink_to_fit();

    // About two entries a bucket.
    base_ = DoubleBits(values_.front());
    const std::uint64_t span = DoubleBits(values_.back()) - base_;
    shift_ = 0;
    while ((span >> shift_) > values_.size() / 2)
        ++shift_;
    buckets_.resize(static_cast<std::size_t>(span >> shift_) + 2);
    std::size_t e = 0;
    for (std::size_t bucket = 0; bucket < buckets_.size(); ++bucket) {
        while (e < values_.size() && ((DoubleBits(values_[e]) - base_) >> shift_) < bucket)
            ++e;
        buckets_[bucket] = static_cast<int>(e);
    }
}

int PairTable::FirstNotBelow(double x) const {
    if (values_.empty() || !(x > values_.front()))
        return 0;
    const std::uint64_t offset = (DoubleBits(x) - base_) >> shift_;
    if (offset >= buckets_.size() - 1)
        return buckets_.back();
    const auto bucket = static_cast<std::size_t>(offset);
    int i = buckets_[bucket];
    const int end = buckets_[bucket + 1];
    while (i < end && values_[static_cast<std::size_t>(i)] < x)
        ++i;
    return i;
}

} // namespace ohmpair
