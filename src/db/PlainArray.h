/*
 * Stores plain values in one block, taken from the heap while small and from an anonymous mapping
 * once a growth reaches 1 MiB. Adding values calls reserveFor when the block is full, which
 * normally doubles the capacity and carries the contents from heap to mapping; squeeze gives spare
 * room back. m_mapped records which kind of block m_data is and must change together with it,
 * because free and munmap each take only their own kind. Growth may move the block, so a pointer
 * from data() holds only until then.
 */
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

// A growing array of plain values. A large one lives in its own memory mapping that grows by
// remapping its pages, so growing copies nothing, where a std::vector (or a realloc inside
// the heap) copies every element on each growth.
template <typename T>
class PlainArray
{
    // Elements are moved by memcpy, realloc and page remapping, with no constructor or destructor
    // run.
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PlainArray() = default;
    PlainArray(const PlainArray &) = delete;
    PlainArray &operator=(const PlainArray &) = delete;
    PlainArray(PlainArray &&other) noexcept { swap(other); }
    PlainArray &operator=(PlainArray &&other) noexcept
    {
        // The old block ends up in gone, which frees it on return; other is left empty, and
        // assigning an array to itself keeps its contents.
        PlainArray gone(std::move(other));
        swap(gone);
        return *this;
    }
    ~PlainArray() { release(); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T *data() const { return m_data; }
    T operator[](size_t i) const { return m_data[i]; }
    T &operator[](size_t i) { return m_data[i]; }
    T back() const { return m_data[m_size - 1]; }

    void push_back(T value)
    {
        if (m_size == m_capacity)
            reserveFor(m_size + 1);
        m_data[m_size++] = value;
    }
    // The values must not lie in this array: growing may release the block before they are copied.
    void append(const T *values, size_t count)
    {
        if (count == 0)
            return;
        if (m_size + count > m_capacity)
            reserveFor(m_size + count);
        std::memcpy(m_data + m_size, values, count * sizeof(T));
        m_size += count;
    }
    void squeeze()
    {
        if (m_size == m_capacity)
            return;
        if (m_size == 0) {
            release();
            m_data = nullptr;
            m_capacity = 0;
            m_mapped = false;
            return;
        }
        if (m_mapped) {
            const size_t bytes = pageRounded(m_size * sizeof(T));
            // Without MREMAP_MAYMOVE the mapping shrinks where it stands, so m_data does not
            // change; on failure the larger capacity simply remains.
            void *p = mremap(m_data, m_capacity * sizeof(T), bytes, 0);
            if (p != MAP_FAILED)
                m_capacity = bytes / sizeof(T);
            return;
        }
        if (T *p = static_cast<T *>(std::realloc(m_data, m_size * sizeof(T)))) {
            m_data = p;
            m_capacity = m_size;
        }
    }

private:
    static constexpr size_t mapFrom = size_t(1) << 20; // bytes

    static size_t pageRounded(size_t bytes)
    {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        return (bytes + page - 1) / page * page;
    }
    void release()
    {
        if (m_mapped)
            munmap(m_data, m_capacity * sizeof(T));
        else
            std::free(m_data);
    }
    void swap(PlainArray &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_mapped, other.m_mapped);
    }
    void reserveFor(size_t needed)
    {
        // Eight-byte values pushed one by one go from 64 up to 65536 elements (512 KiB) on the
        // heap; the next step, 131072, is exactly 1 MiB and is mapped.
        size_t capacity = m_capacity < 64 ? 64 : m_capacity * 2;
        if (capacity < needed)
            capacity = needed;
        if (capacity * sizeof(T) < mapFrom) {
            T *p = static_cast<T *>(std::realloc(m_data, capacity * sizeof(T)));
            // A failed realloc leaves the old block alone, so the array still holds its values
            // when this throws.
            if (!p)
                throw std::bad_alloc();
            m_data = p;
            m_capacity = capacity;
            return;
        }
        const size_t bytes = pageRounded(capacity * sizeof(T));
        void *p = MAP_FAILED;
        if (m_mapped) {
            p = mremap(m_data, m_capacity * sizeof(T), bytes, MREMAP_MAYMOVE);
        } else {
            p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                if (m_size)
                    std::memcpy(p, m_data, m_size * sizeof(T));
                std::free(m_data);
            }
        }
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        // The new pages will all be written: fault them in at once, not one by one.
        const size_t filled = pageRounded(m_size * sizeof(T));
        madvise(static_cast<char *>(p) + filled, bytes - filled, MADV_POPULATE_WRITE);
        m_data = static_cast<T *>(p);
        // Rounds down, as a page-rounded size need not be a multiple of the element size.
        m_capacity = bytes / sizeof(T);
        m_mapped = true;
    }

    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    bool m_mapped = false;
};
