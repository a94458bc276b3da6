// System wrappers.
#include "utils/Utilidades.h"

#include "Plataforma/CajaMensaje.h"
#include "Plataforma/Entrada.h"
#include "Plataforma/Reloj.h"
#include "Plataforma/Rutas.h"
#include "Plataforma/Sistema.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// Hands timing, input, file copies and message boxes to the platform layer, keeping only the exit
// hook and a stand-by cursor position as state. The assertion boxes each build a text and meet in
// MuestraAssert, which runs the hook before the box appears. The fatal box does not run the hook
// and always ends the process.
CallbackSalida g_callbackSalida = nullptr;
int32_t g_cursorX = 0, g_cursorY = 0;

// One absolute high-resolution sleep to the deadline: no spinning.
void Espera(double ms) {
    // The cap keeps the product below within int64_t.
    if (ms > 1.0e9) ms = 1.0e9;
    // Rounded to the nearest count: 1.5 ms at 10,000,000 counts per second is 15,000.
    const int64_t cuentas = int64_t(ms * double(PlataformaFrecuencia()) / 1000.0 + 0.5);
    PlataformaDuermeHasta(PlataformaContador() + cuentas);
}

[[noreturn]] void Aborta() {
    // _Exit runs no destructors or atexit handlers and need not flush, so open streams are flushed
    // first.
    std::fflush(nullptr);
    std::_Exit(3);
}

void MuestraAssert(const char* texto) {
    if (g_callbackSalida) g_callbackSalida();
    switch (PlataformaCajaMensaje("Assert Error", texto, BotonesCaja::AbortarReintentarIgnorar)) {
        // Under a debugger this stops here, and continuing returns to the caller; by default the
        // signal ends the process.
        case RespuestaCaja::Reintentar: std::raise(SIGTRAP); return;
        case RespuestaCaja::Ignorar: return;
        default: Aborta();
    }
}

} // namespace

bool GetFrecuenciaContador(int64_t& frecuencia) {
    frecuencia = PlataformaFrecuencia();
    return true;
}

bool GetContador(int64_t& cuenta) {
    cuenta = PlataformaContador();
    return true;
}

void EsperaMilisegundos(int32_t ms) {
    if (ms <= 0) return;
    Espera(double(ms));
}

void EsperaMilisegundosFloat(float ms) {
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(ms > 0.0f)) return;
    Espera(double(ms));
}

int16_t GetEstadoTecla(int teclaVirtual) {
    // High bit set while the key is held.
    return teclaVirtual >= 0 && PlataformaTeclaPulsada(uint32_t(teclaVirtual)) ? int16_t(0x8000) : int16_t(0);
}

bool GetPosCursor(int32_t& x, int32_t& y) {
    if (PlataformaCursorEscritorio(x, y)) return true;
    x = g_cursorX;
    y = g_cursorY;
    return true;
}

bool SetPosCursor(int32_t x, int32_t y) {
    int32_t ahoraX = 0, ahoraY = 0;
    // The position read is discarded; the call only tells whether there is a cursor to move.
    if (PlataformaCursorEscritorio(ahoraX, ahoraY)) return PlataformaCursorColocaEscritorio(x, y);
    g_cursorX = x;
    g_cursorY = y;
    return true;
}

bool CopiaFichero(const char* origen, const char* destino, bool fallaSiExiste) {
    if (!origen || !destino) return false;
    return PlataformaCopiaFichero(PlataformaRutaReal(origen), PlataformaRutaReal(destino), fallaSiExiste);
}

namespace {
// Two digits of a field: its value modulo 100.
unsigned DosCifras(int v) { return unsigned((v % 100 + 100) % 100); }
} // namespace

void FormateaHora(char* buffer, int hora, int minuto, int segundo) {
    // Eight characters and the terminator fill the 9 bytes exactly, as DosCifras never gives more
    // than two digits.
    std::snprintf(buffer, 9, "%02u:%02u:%02u", DosCifras(hora), DosCifras(minuto), DosCifras(segundo));
}

void FormateaFecha(char* buffer, int anio, int mes, int dia) {
    // The year keeps its last two digits: 2024 gives 24.
    std::snprintf(buffer, 9, "%02u/%02u/%02u", DosCifras(mes), DosCifras(dia), DosCifras(anio));
}

char* GetHoraTexto(char* buffer) {
    FechaHoraLocal f;
    PlataformaFechaHoraLocal(f);
    FormateaHora(buffer, f.hora, f.minuto, f.segundo);
    return buffer;
}

char* GetFechaTexto(char* buffer) {
    FechaHoraLocal f;
    PlataformaFechaHoraLocal(f);
    FormateaFecha(buffer, f.anio, f.mes, f.dia);
    return buffer;
}

void SetCallbackSalida(CallbackSalida callback) { g_callbackSalida = callback; }
CallbackSalida GetCallbackSalida() { return g_callbackSalida; }

void CajaAssert(const char* texto) { MuestraAssert(texto); }

void CajaAssertExpr(const char* expresion, const char* fichero, long linea) {
    char texto[500];
    // A long expression is cut at 499 characters, losing the file and line first.
    std::snprintf(texto, sizeof texto, "Expr: %s\nFile: %s\nLine: %ld", expresion, fichero, linea);
    MuestraAssert(texto);
}

void CajaAssertMsg(const char* expresion, const char* mensaje, const char* fichero, long linea) {
    char texto[500];
    std::snprintf(texto, sizeof texto, "Msg: %s\nExpr: %s\nFile: %s\nLine: %ld", mensaje, expresion, fichero, linea);
    MuestraAssert(texto);
}

void CajaErrorFatal(const char* texto) {
    PlataformaCajaMensaje("FATAL ERROR", texto, BotonesCaja::Aceptar);
    Aborta();
}
