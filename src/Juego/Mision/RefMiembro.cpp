// Member references of the script groups.
#include "Juego/Mision/RefMiembro.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"

#include <cstdio>
#include <cstring>

namespace {
// Clears all 32 bytes first, so no tail of an older name stays behind the terminator, and cuts
// longer names to 31 characters. The source must not point into the destination, which is already
// empty when it is read.
void CopiaNombre(char (&destino)[32], const char* origen) {
    std::memset(destino, 0, sizeof(destino));
    std::snprintf(destino, sizeof(destino), "%s", origen ? origen : "");
}
} // namespace

void RefMiembro::Vacia() {
    clase = -1;
    bicho = nullptr;
    ente = nullptr;
    posPredef = nullptr;
    std::memset(nombre, 0, sizeof(nombre));
}

// A null creature still sets kind 0, with an empty name, so a later Resolve returns 1.
void RefMiembro::SetCriatura(Bicho* b) {
    clase = 0;
    bicho = b;
    ente = nullptr;
    CopiaNombre(nombre, b ? b->GetNombreToken() : "");
}

void RefMiembro::SetEnte(Ente* e) {
    clase = 1;
    bicho = nullptr;
    ente = e;
    CopiaNombre(nombre, e ? e->GetNombre() : "");
}

int RefMiembro::Resolve() {
    // Ends the name by force, because the searches below read it as a C string.
    nombre[sizeof nombre - 1] = 0;
    if (!nombre[0]) return 1;
    if (clase == 0) {
        bicho = g_Mundo ? g_Mundo->FindBicho(nombre) : nullptr;
        return bicho ? 0 : 1;
    }
    if (clase == 1) {
        ente = g_Mundo ? g_Mundo->FindEnte(nombre) : nullptr;
        return ente ? 0 : 1;
    }
    // With the kind still open, creatures are searched first, so a name borne by both a creature
    // and an ente gives the creature.
    bicho = g_Mundo ? g_Mundo->FindBicho(nombre) : nullptr;
    if (bicho) {
        clase = 0;
        return 0;
    }
    // The kind is fixed before the search, so after a failure a later call looks among the entes
    // only.
    clase = 1;
    ente = g_Mundo ? g_Mundo->FindEnte(nombre) : nullptr;
    return ente ? 0 : 1;
}

void RefMiembro::GetNombre() {
    if (clase == 0 && bicho)
        CopiaNombre(nombre, bicho->GetNombreToken());
    else if (clase == 1 && ente)
        CopiaNombre(nombre, ente->GetNombre());
}

Referenciable* RefMiembro::GetObjeto() const {
    if (clase == 0) return bicho;
    if (clase == 1) return ente;
    return nullptr;
}

void RefMiembro::SetNombreNodo(const NodoMsb* nodo) {
    std::memset(nombre, 0, sizeof nombre);
    if (nodo) nodo->CopyCadena(nombre, sizeof nombre);
    nombre[sizeof nombre - 1] = 0;
}

// Null also when the ente is of another class, so callers must test the result even for kind 1.
EntePatrulla* RefMiembro::Patrulla() const { return clase == 1 ? dynamic_cast<EntePatrulla*>(ente) : nullptr; }

// Without a target this is false, and so is IsDisponible; neither is the negation of the other. A
// creature with only bit 0x20000 set is likewise neither inactive nor available.
bool RefMiembro::IsInactivo() const {
    if (clase == 0) return bicho && (bicho->flagsEstado & (kMuerto | kFueraDeCombate));
    if (const EntePatrulla* p = Patrulla()) return p->TestEstado3();
    return false;
}

// For kind 1 an ente that is not a patrol counts as available, since only a patrol has the state 3
// test.
bool RefMiembro::IsDisponible() const {
    if (clase == 0) return bicho && !(bicho->flagsEstado & kNoDisponible) && !(bicho->flagsEstado & kAmordazado);
    if (clase == 1) return ente && !(Patrulla() && Patrulla()->TestEstado3());
    return false;
}

bool RefMiembro::TestFlag27() const { return clase == 0 && bicho && (bicho->flagsEstado & kAmordazado); }

void RefMiembro::GetPos(float p[3]) const {
    p[0] = p[1] = p[2] = 0.0f;
    if (clase == 0 && bicho)
        std::memcpy(p, bicho->pos, sizeof(float) * 3);
    else if (const EntePatrulla* e = Patrulla())
        e->GetPosCabezaONula(p);
}

PoligonoSuelo* RefMiembro::GetSector() const {
    if (clase == 0) return bicho ? bicho->poligono : nullptr;
    if (const EntePatrulla* e = Patrulla()) return e->GetPoligonoCabeza();
    return nullptr;
}

int32_t RefMiembro::GetEscenario() const {
    if (clase == 0) return bicho ? bicho->escenario : 0;
    if (const EntePatrulla* e = Patrulla()) return e->GetEscenarioCabeza();
    return 0;
}

uint32_t RefMiembro::GetAngulo() const { return clase == 0 && bicho ? bicho->angulo : 0; }

// The sign is tested before the conversion, as -1 would otherwise become zone 4294967295.
bool RefMiembro::EnZona(int32_t zona) const {
    return clase == 0 && bicho && zona >= 0 && bicho->IsEnZonaMapa(uint32_t(zona));
}
