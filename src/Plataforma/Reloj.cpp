// The monotonic clock over POSIX clock_gettime.
#include "Plataforma/Reloj.h"

#include <sched.h>
#include <time.h>

int64_t PlataformaContador() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t PlataformaFrecuencia() { return 1000000000; }

void PlataformaCedeCpu() { sched_yield(); }
