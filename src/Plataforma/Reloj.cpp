// The monotonic clock over POSIX clock_gettime.
#include "Plataforma/Reloj.h"

#include <errno.h>
#include <sched.h>
#include <time.h>

namespace {

bool g_manual = false;
int64_t g_cuentaManual = 0;
int64_t g_desfase = 0; // what a manual clock ran ahead of the system's

int64_t ContadorSistema() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec + g_desfase;
}

} // namespace

int64_t PlataformaContador() { return g_manual ? g_cuentaManual : ContadorSistema(); }

void PlataformaSetRelojManual(bool manual) {
    if (manual == g_manual) return;
    // Either way the counter goes on from where it stands: it never goes back.
    if (manual) {
        g_cuentaManual = ContadorSistema();
    } else {
        int64_t sistema = ContadorSistema();
        if (g_cuentaManual > sistema) g_desfase += g_cuentaManual - sistema;
    }
    g_manual = manual;
}

bool PlataformaIsRelojManual() { return g_manual; }

void PlataformaAvanzaReloj(int64_t cuentas) {
    if (g_manual && cuentas > 0) g_cuentaManual += cuentas;
}

int64_t PlataformaFrecuencia() { return 1000000000; }

void PlataformaCedeCpu() { sched_yield(); }

void PlataformaDuermeHasta(int64_t cuenta) {
    if (g_manual) {
        if (cuenta > g_cuentaManual) g_cuentaManual = cuenta;
        return;
    }
    cuenta -= g_desfase;
    if (cuenta < 0) return;
    timespec t{};
    t.tv_sec = time_t(cuenta / 1000000000);
    t.tv_nsec = long(cuenta % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}
