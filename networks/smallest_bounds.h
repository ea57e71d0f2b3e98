// The `top` smallest of the upper bounds a search meets, and the largest of them: the highest
// possible distance of a list's last place, past which no candidate can enter. Once the list
// is full most bounds lie beyond it and leave it as it is, without touching the heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ohmpair {

class SmallestBounds {
public:
    explicit SmallestBounds(std::size_t top) : top_(top) { heap_.reserve(top); }

    // Takes the bound; true when `top` bounds are held and their largest may have changed.
    bool Add(double bound) {
        if (heap_.size() < top_) {
            heap_.push_back(bound);
            std::push_heap(heap_.begin(), heap_.end());
            return heap_.size() == top_;
        }
        if (top_ == 0 || !(bound < heap_.front()))
            return false;
        std::pop_heap(heap_.begin(), heap_.end());
        heap_.back() = bound;
        std::push_heap(heap_.begin(), heap_.end());
        return true;
    }

    // The largest of the `top`, once there are that many.
    double Largest() const { return heap_.front(); }

private:
    std::size_t top_;
    std::vector<double> heap_; // a max-heap
};

} // namespace ohmpair
