// The monotonic clock over POSIX clock_gettime.
#include "Plataforma/Reloj.h"

#include <errno.h>
#include <sched.h>
#include <time.h>

int64_t PlataformaContador() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t PlataformaFrecuencia() { return 1000000000; }

void PlataformaCedeCpu() { sched_yield(); }

void PlataformaDuermeHasta(int64_t cuenta) {
    timespec t{};
    t.tv_sec = time_t(cuenta / 1000000000);
    t.tv_nsec = long(cuenta % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}
