// Memory for the large tables a search fills once and then reads: megabytes that a fresh
// process would otherwise take page by page, one fault every 4 KiB. On Linux a large block is
// aligned to a huge page and asked for in huge pages; elements are left uninitialised until
// written (a table writes every entry before it reads it).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace ohmpair {

template <typename T> class TableAllocator {
public:
    using value_type = T;

    TableAllocator() = default;
    template <typename U>
    TableAllocator(const TableAllocator<U>& /*other*/) {} // NOLINT(google-explicit-constructor): rebinding

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < InHugePages)
            return static_cast<T*>(::operator new(bytes));
        // aligned_alloc wants a whole number of alignments.
        void* memory = std::aligned_alloc(HugePage, (bytes + HugePage - 1) / HugePage * HugePage);
        if (memory == nullptr)
            throw std::bad_alloc();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        madvise(memory, (bytes + HugePage - 1) / HugePage * HugePage, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, std::size_t n) {
        if (n * sizeof(T) < InHugePages)
            ::operator delete(memory);
        else
            std::free(memory);
    }

    // A resize leaves new elements as they are rather than zeroing them.
    template <typename U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <typename U, typename... Arguments> void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }

    friend bool operator==(const TableAllocator&, const TableAllocator&) { return true; }

private:
    static constexpr std::size_t HugePage = std::size_t{2} << 20;
    // From half a huge page on, one huge page costs less to take than its small pages do.
    static constexpr std::size_t InHugePages = HugePage / 2;
};

// A vector of a large table's entries in that memory.
template <typename T> using TableVector = std::vector<T, TableAllocator<T>>;

} // namespace ohmpair
