// Every two-resistor sub-network of a value set in one sorted table: the sums a + b or the
// parallel values a ‖ b, a <= b. The four-resistor search meets in the middle on them: two
// pairs joined, or a resistor and a pair joined to a third resistor, with the pair found by
// one look-up in the table instead of a walk over two resistors.
//
// Built in a few milliseconds for a thousand values (half a million pairs): a radix sort on
// 22 top bits of the doubles (positive doubles keep their order as integers), then an
// insertion pass orders the few pairs whose values agree in those bits. The sort's two
// buffers become the table, 16 bytes an entry: the value and the pair's two 16-bit indices.
#pragma once

#include "value_set.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace ohmpair {

enum class PairJoin { Series, Parallel };

// A large array of 64-bit words, left uninitialised (the table writes every word before it
// reads it) and, on Linux, in huge pages: a table of a million entries in 4 KiB pages costs
// more in page faults than in sorting.
class Words {
public:
    Words() = default;
    explicit Words(std::size_t size);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint64_t& operator[](std::size_t i) { return data_.get()[i]; }
    const std::uint64_t& operator[](std::size_t i) const { return data_.get()[i]; }
    const std::uint64_t* begin() const { return data_.get(); }
    const std::uint64_t* end() const { return data_.get() + size_; }

private:
    struct Free {
        void operator()(std::uint64_t* words) const { std::free(words); }
    };
    std::unique_ptr<std::uint64_t[], Free> data_;
    std::size_t size_ = 0;
};

class PairTable {
public:
    PairTable() = default;
    // Every pair of the values (at most 65536 of them, ascending), equal indices included.
    PairTable(const std::vector<MicroOhms>& values, PairJoin join);

    int Size() const { return static_cast<int>(values_.size()); }
    double Value(int at) const {
        double value = 0;
        std::memcpy(&value, &values_[static_cast<std::size_t>(at)], sizeof value);
        return value;
    }
    int First(int at) const { return static_cast<int>(pairs_[static_cast<std::size_t>(at)] >> 16); }
    int Second(int at) const { return static_cast<int>(pairs_[static_cast<std::size_t>(at)] & 0xFFFFU); }

    // The first entry whose value is not below x: a bucket of the value's top bits, then a
    // scan of a few entries.
    int FirstNotBelow(double x) const;
    // The same, for an x whose place is likely near hint (the place of a look-up just before
    // for a value close to x): a scan of a cache line around the hint, else the buckets.
    int FirstNotBelow(double x, int hint) const;

private:
    // The two buffers of the sort, kept as the table: no third copy of a large table.
    Words values_;             // the values' bits, ascending (positive doubles)
    Words pairs_;              // first index << 16 | second index, first <= second
    std::uint64_t base_ = 0;   // the bits of the smallest value, for the buckets
    unsigned shift_ = 0;       // bits dropped to form a bucket
    std::vector<int> buckets_; // the first entry of each bucket, and one past the last
};

} // namespace ohmpair
