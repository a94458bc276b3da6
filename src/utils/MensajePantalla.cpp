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
    std::snprintf(texto_, sizeof texto_, "%s", texto ? texto : "");
    framesRestantes_ = kFramesVisible;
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

int AbreConsola() { return 0; }

void CierraConsola() {}
