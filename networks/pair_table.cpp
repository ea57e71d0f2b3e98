#include "pair_table.h"

#include "double_bits.h"

#include <algorithm>
#include <array>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace ohmpair {
namespace {

double PairValue(double a, double b, PairJoin join) {
    return join == PairJoin::Series ? a + b : a * b / (a + b);
}

// An entry: the value's key in the top KeyBits bits, the pair in the low 32.
constexpr unsigned KeyBits = 22;
constexpr unsigned KeyShift = 64 - KeyBits;

// Stable LSD radix sort of entries by their keys, two passes of 11 bits: few enough buckets
// that the places they write to stay in the cache. other is scratch.
void RadixSortKeys(Words& entries, Words& other) {
    constexpr unsigned Bits = KeyBits / 2;
    constexpr std::uint64_t Mask = (1U << Bits) - 1;
    std::array<std::array<std::uint32_t, Mask + 1>, 2> counts{};
    for (const std::uint64_t e : entries)
        for (unsigned pass = 0; pass < 2; ++pass)
            ++counts[pass][(e >> (KeyShift + pass * Bits)) & Mask];
    for (unsigned pass = 0; pass < 2; ++pass) {
        std::uint32_t at = 0;
        for (std::uint32_t& count : counts[pass]) {
            const std::uint32_t n = count;
            count = at;
            at += n;
        }
        const Words& from = pass == 0 ? entries : other;
        Words& to = pass == 0 ? other : entries;
        for (const std::uint64_t e : from)
            to[counts[pass][(e >> (KeyShift + pass * Bits)) & Mask]++] = e;
    }
}

} // namespace

Words::Words(std::size_t size) : size_(size) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    constexpr std::size_t Align = std::size_t{2} << 20; // a huge page
#else
    constexpr std::size_t Align = 64; // a cache line
#endif
    // aligned_alloc wants a whole number of alignments.
    const std::size_t bytes = std::max(Align, (size * sizeof(std::uint64_t) + Align - 1) / Align * Align);
    void* memory = std::aligned_alloc(Align, bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    data_.reset(static_cast<std::uint64_t*>(memory));
}

PairTable::PairTable(const std::vector<MicroOhms>& values, PairJoin join) {
    const std::size_t n = values.size();
    if (n == 0 || n > 65536)
        return;
    const auto v = [&values](std::size_t i) { return static_cast<double>(values[i]); };
    // The smallest pair value is the smallest value's with itself, the largest the largest's.
    const std::uint64_t low = DoubleBits(PairValue(v(0), v(0), join));
    const std::uint64_t high = DoubleBits(PairValue(v(n - 1), v(n - 1), join));
    unsigned keyShift = 0;
    while (((high - low) >> keyShift) >> KeyBits != 0)
        ++keyShift;
    // An entry is the value's key in the top 32 bits and the pair in the low 32.
    Words entries(n * (n + 1) / 2);
    std::size_t e = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j)
            entries[e++] =
                ((DoubleBits(PairValue(v(i), v(j), join)) - low) >> keyShift) << KeyShift | i << 16 | j;
    values_ = Words(entries.size());
    RadixSortKeys(entries, values_);
    // The scratch holds the values from here on, as bits.
    pairs_ = std::move(entries);
    for (e = 0; e < pairs_.size(); ++e) {
        const std::uint64_t pair = pairs_[e] & 0xFFFFFFFFU;
        const double value = PairValue(v(static_cast<std::size_t>(pair >> 16)),
                                       v(static_cast<std::size_t>(pair & 0xFFFFU)), join);
        const std::uint64_t bits = DoubleBits(value);
        // Entries of one key (a few millionths of the value wide) are in index order; move
        // each back to its place among them.
        std::size_t at = e;
        while (at > 0 && values_[at - 1] > bits) {
            values_[at] = values_[at - 1];
            pairs_[at] = pairs_[at - 1];
            --at;
        }
        values_[at] = bits;
        pairs_[at] = pair;
    }

    // Two to four entries a bucket on average.
    base_ = values_[0];
    const std::uint64_t span = values_[values_.size() - 1] - base_;
    shift_ = 0;
    while ((span >> shift_) > values_.size() / 4)
        ++shift_;
    buckets_.resize(static_cast<std::size_t>(span >> shift_) + 2);
    std::size_t next = 0; // the first bucket not yet given its first entry
    for (e = 0; e < values_.size(); ++e)
        for (const auto bucket = static_cast<std::size_t>((values_[e] - base_) >> shift_); next <= bucket;)
            buckets_[next++] = static_cast<int>(e);
    while (next < buckets_.size())
        buckets_[next++] = static_cast<int>(values_.size());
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

namespace ohmpair {

int PairTable::FirstNotBelow(double x, int hint) const {
    constexpr int Near = 8;
    const int size = Size();
    if (hint <= 0 || hint >= size || !(x == x))
        return FirstNotBelow(x);
    if (Value(hint - 1) < x) {
        // At hint or above.
        for (int i = hint, end = std::min(size, hint + Near); i < end; ++i)
            if (Value(i) >= x)
                return i;
    } else {
        // Below hint.
        for (int i = hint - 1, end = std::max(0, hint - Near); i > end; --i)
            if (Value(i - 1) < x)
                return i;
    }
    return FirstNotBelow(x);
}

} // namespace ohmpair
