#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <execinfo.h>
#include <unistd.h>
#include <cstdlib>
#include <new>

// The test and benchmark binaries count heap allocations at the malloc level, so that a test can prove
// a code path allocates nothing: JUCE's containers and MidiMessage call std::malloc and std::realloc,
// which a replaced operator new never sees. Counting is per thread and only while a counter is alive.
//
// Without a sanitizer the binary defines malloc, calloc, realloc and the aligned forms itself and
// forwards them to glibc's own entry points. A sanitizer owns those symbols, so there its allocator
// hook counts instead, which it calls for every allocation it makes.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define HARVEX_COUNT_THROUGH_SANITIZER_HOOK 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define HARVEX_COUNT_THROUGH_SANITIZER_HOOK 1
 #endif
#endif

namespace
{
    // Plain thread-locals of an executable need no allocation to reach, so malloc may touch them.
    thread_local bool counting = false;
    thread_local bool tracing = false;
    thread_local std::size_t allocations = 0;

    // HARVEX_ALLOCATION_TRACE=N prints the stack of the first N counted allocations to stderr,
    // to find where a counted path allocates.
    const int traceLimit = []
    {
        const auto* text = std::getenv ("HARVEX_ALLOCATION_TRACE");
        void* warm[2];
        if (text != nullptr)
            backtrace (warm, 2); // its first call loads what it needs, which allocates
        return text != nullptr ? std::atoi (text) : 0;
    }();
    std::atomic<int> traced{0};

    inline void countOne() noexcept
    {
        if (! counting)
            return;

        ++allocations;

        if (traceLimit > 0 && ! tracing && traced.fetch_add (1) < traceLimit)
        {
            tracing = true;
            void* frames[40];
            const auto depth = backtrace (frames, 40);
            static const char line[] = "---- counted allocation\n";
            [[maybe_unused]] const auto written = write (2, line, sizeof (line) - 1);
            backtrace_symbols_fd (frames, depth, 2);
            tracing = false;
        }
    }
} // namespace

#if HARVEX_COUNT_THROUGH_SANITIZER_HOOK

extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                          void (*freeHook) (const volatile void*));

namespace
{
    void onSanitizerMalloc (const volatile void*, std::size_t) { countOne(); }
    void onSanitizerFree (const volatile void*) {}

    [[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (&onSanitizerMalloc, &onSanitizerFree);
} // namespace

#else

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);

    void* malloc (std::size_t size)
    {
        countOne();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        countOne();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        countOne();
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        countOne();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        countOne();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        countOne();
        auto* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }
}

#endif

// operator new goes through malloc, where it is counted once.
namespace
{
    void* allocate (std::size_t size)
    {
        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        const auto align = static_cast<std::size_t> (alignment);
        const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
        if (auto* p = std::aligned_alloc (align, rounded))
            return p;

        throw std::bad_alloc();
    }
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace harvex::test
{

ScopedAllocationCounter::ScopedAllocationCounter()
    : startCount (allocations), wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    counting = wasCounting;
}

std::size_t ScopedAllocationCounter::getCount() const noexcept
{
    return allocations - startCount;
}

} // namespace harvex::test
