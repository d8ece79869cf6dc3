// Reset: the vector table, copying .data from flash, clearing .bss, then main().
#include <stdint.h>

extern "C" {
extern uint32_t __stack_top, __data_start, __data_end, __data_load, __bss_start, __bss_end;
extern void (*__init_array_start[])(), (*__init_array_end[])();
int main();
void ResetHandler();
void SysTickHandler();
}

namespace {

[[noreturn]] void Halt() {
    for (;;) {}
}

using Vector = void (*)();

}  // namespace

// Initial stack pointer, then the handlers; faults halt, which a test's timeout then reports.
__attribute__((section(".vectors"), used)) const Vector g_vectors[16] = {
    reinterpret_cast<Vector>(&__stack_top), ResetHandler, Halt, Halt, Halt, Halt, Halt, nullptr,
    nullptr, nullptr, nullptr, Halt, Halt, nullptr, Halt, SysTickHandler,
};

extern "C" void ResetHandler() {
    const uint32_t* from = &__data_load;
    for (uint32_t* to = &__data_start; to < &__data_end;) *to++ = *from++;
    for (uint32_t* to = &__bss_start; to < &__bss_end;) *to++ = 0;
    for (auto* init = __init_array_start; init < __init_array_end; ++init) (*init)();
    main();
    Halt();
}
