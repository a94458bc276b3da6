// Member references of the script groups (stand-in).
#include "Juego/Mision/RefMiembro.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Mundo/Mundo.h"

#include <cstdio>
#include <cstring>

namespace {
void CopiaNombre(char (&destino)[32], const char* origen) {
    std::memset(destino, 0, sizeof(destino));
    std::snprintf(destino, sizeof(destino), "%s", origen ? origen : "");
}
} // namespace

void RefMiembro::Vacia() {
    tipo = -1;
    criatura = nullptr;
    ente = nullptr;
    posPredef = nullptr;
    std::memset(nombre, 0, sizeof(nombre));
}

void RefMiembro::SetCriatura(Bicho* b) {
    tipo = 0;
    criatura = b;
    ente = nullptr;
    CopiaNombre(nombre, b ? b->GetNombreToken() : "");
}

void RefMiembro::SetEnte(Ente* e) {
    tipo = 1;
    criatura = nullptr;
    ente = e;
    CopiaNombre(nombre, e ? e->GetNombre() : "");
}

void RefMiembro::Resolve() {
    criatura = nullptr;
    ente = nullptr;
    if (!g_Mundo || !nombre[0]) return;
    if (tipo == 0)
        criatura = g_Mundo->FindBicho(nombre);
    else if (tipo == 1)
        ente = g_Mundo->FindEnte(nombre);
}

bool RefMiembro::IsInactivo() const {
    if (tipo == 0) return criatura == nullptr;
    if (tipo == 1) return ente == nullptr;
    return true;
}

void RefMiembro::GetPos(float p[3]) const {
    p[0] = p[1] = p[2] = 0.0f;
    if (tipo == 0 && criatura) std::memcpy(p, criatura->pos, sizeof(float) * 3);
}

PoligonoSuelo* RefMiembro::GetSector() const { return tipo == 0 && criatura ? criatura->poligono : nullptr; }

uint32_t RefMiembro::GetAngulo() const { return tipo == 0 && criatura ? criatura->angulo : 0; }
