// The heap of the host's programs. Where they are linked with mimalloc
// (PCB9_MIMALLOC), every allocation of the process goes through it, the
// PCB module's and the plug-in's included, and it is asked here, in the
// running process, to back its memory with large pages: 2 MiB pages where
// the system keeps some, else transparent huge pages where the system allows
// them. A board of a few hundred thousand objects spends much of its import
// on page faults and address-translation misses with 4 KiB pages.
#include "HostSystem.h"

#if defined(PCB9_MIMALLOC)
#include <mimalloc.h>

#include <cstddef>
#include <new>
#endif

namespace pcb9host::hostsystem {

void UseLargePages() {
#if defined(PCB9_MIMALLOC)
  // Only memory the allocator takes from the system from now on; called
  // first in main, before anything large is allocated.
  mi_option_set_enabled(mi_option_large_os_pages, true);
#endif
}

}  // namespace pcb9host::hostsystem

#if defined(PCB9_MIMALLOC)
// The throwing operator new of the whole process (the program exports it,
// so the PCB module and the plug-in bind theirs here too), from mimalloc.
// mimalloc's own, built as C, aborts the process when memory runs out; this
// one throws std::bad_alloc as the standard's does, so an import that runs
// out of memory ends with its message and result false instead of a crash.
// The other forms (nothrow, and every delete) stay mimalloc's.
namespace {
void* Allocated(void* block) {
  if (!block) throw std::bad_alloc();
  return block;
}
}  // namespace

void* operator new(std::size_t size) { return Allocated(mi_malloc(size)); }
void* operator new[](std::size_t size) { return Allocated(mi_malloc(size)); }
void* operator new(std::size_t size, std::align_val_t align) {
  return Allocated(mi_malloc_aligned(size, static_cast<std::size_t>(align)));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return Allocated(mi_malloc_aligned(size, static_cast<std::size_t>(align)));
}
#endif
