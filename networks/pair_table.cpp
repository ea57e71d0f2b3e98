#include "pair_table.h"

#include "double_bits.h"

#include <algorithm>
#include <array>

namespace ohmpair {
namespace {

double PairValue(double a, double b, PairJoin join) {
    return join == PairJoin::Series ? a + b : a * b / (a + b);
}

// Stable LSD radix sort of entries by their top 32 bits, three passes of 11 bits: few
// enough buckets that the places they write to stay in the cache. The sorted entries end
// in other; entries is left as scratch.
void RadixSortTop32(std::vector<std::uint64_t>& entries, std::vector<std::uint64_t>& other) {
    constexpr unsigned Bits = 11;
    constexpr std::uint64_t Mask = (1U << Bits) - 1;
    std::array<std::array<std::uint32_t, Mask + 1>, 3> counts{};
    for (const std::uint64_t e : entries)
        for (unsigned pass = 0; pass < 3; ++pass)
            ++counts[pass][(e >> (32 + pass * Bits)) & Mask];
    for (unsigned pass = 0; pass < 3; ++pass) {
        std::uint32_t at = 0;
        for (std::uint32_t& count : counts[pass]) {
            const std::uint32_t n = count;
            count = at;
            at += n;
        }
        std::vector<std::uint64_t>& from = pass == 1 ? other : entries;
        std::vector<std::uint64_t>& to = pass == 1 ? entries : other;
        for (const std::uint64_t e : from)
            to[counts[pass][(e >> (32 + pass * Bits)) & Mask]++] = e;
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
    // An entry is the value's key in the top 32 bits and the pair in the low 32.
    std::vector<std::uint64_t> entries(n * (n + 1) / 2);
    std::size_t e = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j)
            entries[e++] = ((DoubleBits(PairValue(v(i), v(j), join)) - low) >> keyShift) << 32 | i << 16 | j;
    pairs_.resize(entries.size());
    RadixSortTop32(entries, pairs_);
    // The scratch holds the values now, as bits.
    values_ = std::move(entries);
    for (e = 0; e < pairs_.size(); ++e) {
        const std::uint64_t pair = pairs_[e] & 0xFFFFFFFFU;
        const double value = PairValue(v(pair >> 16), v(pair & 0xFFFFU), join);
        const std::uint64_t bits = DoubleBits(value);
        // Entries of one key are in index order; move each back to its place among them.
        std::size_t at = e;
        while (at > 0 && values_[at - 1] > bits) {
            values_[at] = values_[at - 1];
            pairs_[at] = pairs_[at - 1];
            --at;
        }
        values_[at] = bits;
        pairs_[at] = pair;
    }

    // About two entries a bucket.
    base_ = values_.front();
    const std::uint64_t span = values_.back() - base_;
    shift_ = 0;
    while ((span >> shift_) > values_.size() / 2)
        ++shift_;
    buckets_.resize(static_cast<std::size_t>(span >> shift_) + 2);
    e = 0;
    for (std::size_t bucket = 0; bucket < buckets_.size(); ++bucket) {
        while (e < values_.size() && ((values_[e] - base_) >> shift_) < bucket)
            ++e;
        buckets_[bucket] = static_cast<int>(e);
    }
}

int PairTable::FirstNotBelow(double x) const {
    if (values_.empty() || !(x > Value(0)))
        return 0;
    const std::uint64_t offset = (DoubleBits(x) - base_) >> shift_;
    if (offset >= buckets_.size() - 1)
        return buckets_.back();
    const auto bucket = static_cast<std::size_t>(offset);
    int i = buckets_[bucket];
    const int end = buckets_[bucket + 1];
    while (i < end && Value(i) < x)
        ++i;
    return i;
}

} // namespace ohmpair
