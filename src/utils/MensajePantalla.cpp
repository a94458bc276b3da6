// The notice line.
#include "utils/MensajePantalla.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

MensajePantalla* g_MensajePantalla = nullptr;

int MensajePantalla::Init() {
    texto_[0] = 0;
    framesRestantes_ = 0;
    listo_ = true;
    return 0;
}

void MensajePantalla::SetTexto(const char* texto) {
    // The files read meanwhile do not push a notice for the player aside.
    if (IsParaJugador()) return;
    std::snprintf(texto_, sizeof texto_, "%s", texto ? texto : "");
    framesRestantes_ = kFramesVisible;
    paraJugador_ = false;
}

void MensajePantalla::SetTextoJugador(const char* texto) {
    std::snprintf(texto_, sizeof texto_, "%s", texto ? texto : "");
    framesRestantes_ = kFramesJugador;
    paraJugador_ = true;
    avisosJugador_++;
}

void MensajePantalla::Update() {
    if (framesRestantes_ > 0) framesRestantes_--;
}

namespace {

// Formats a notice and hands it to the line through the given setter.
__attribute__((format(printf, 2, 0))) void PonAviso(void (MensajePantalla::*poner)(const char*), const char* formato,
                                                    va_list args) {
    char texto[256];
    std::vsnprintf(texto, sizeof texto, formato, args);
    (g_MensajePantalla->*poner)(texto);
}

} // namespace

void MuestraAviso(const char* formato, ...) {
    if (!g_MensajePantalla) return;
    va_list args;
    va_start(args, formato);
    PonAviso(&MensajePantalla::SetTexto, formato, args);
    va_end(args);
}

void AvisaJugador(const char* formato, ...) {
    if (!g_MensajePantalla) return;
    va_list args;
    va_start(args, formato);
    PonAviso(&MensajePantalla::SetTextoJugador, formato, args);
    va_end(args);
}
