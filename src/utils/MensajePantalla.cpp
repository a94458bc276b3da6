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
}

void MensajePantalla::Update() {
    if (framesRestantes_ > 0) framesRestantes_--;
}

void MuestraAviso(const char* formato, ...) {
    if (!g_MensajePantalla) return;
    char texto[256];
    va_list args;
    va_start(args, formato);
    std::vsnprintf(texto, sizeof texto, formato, args);
    va_end(args);
    g_MensajePantalla->SetTexto(texto);
}

void AvisaJugador(const char* formato, ...) {
    if (!g_MensajePantalla) return;
    char texto[256];
    va_list args;
    va_start(args, formato);
    std::vsnprintf(texto, sizeof texto, formato, args);
    va_end(args);
    g_MensajePantalla->SetTextoJugador(texto);
}

int AbreConsola() { return 0; }

void CierraConsola() {}
