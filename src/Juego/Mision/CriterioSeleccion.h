// The member-selection criterion ("CRISELBI") of scripts and group commands: which members, how
// many and under which flags; the member list decides whom it picks.
#pragma once

#include "Juego/Mision/RefMiembro.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class EntradaNombre;
class NodoMsb;
class PoligonoSuelo;

class CriterioSeleccion {
public:
    enum : int32_t {
        CUALQUIERA = 0,
        BICHO = 1,
        MIEMBRO = 2,
        CON_ACTITUD = 3,
        CON_SCRIPT = 4,
        MAS_CERCANO_A_MI = 5,
        BICHO_MAS_CERCANO_A_POS = 6,
        OCUPA_POSPREDEF = 7,
    };
    static constexpr uint32_t kDisponibles = 0x1;
    static constexpr uint32_t kSinScript = 0x2;
    static constexpr uint32_t kActivos = 0x4;
    static constexpr uint32_t kInvertir = 0x40000000;
    static constexpr uint32_t kOSinScript = 0x80000000;

    // The kind of a word (any case), -1 when unknown.
    static int32_t GetClase(const char* palabra);
    // Reads a criterion (the child CRISELBI of the node, or the node itself): 0, or 1 on an
    // unknown kind, an unfinished CANT, an unknown flag word or an unreadable position. The
    // criterion may be returned with a failure. The names are for messages only.
    static int Load(const NodoMsb* nodo, bool esElNodo, std::unique_ptr<CriterioSeleccion>& resultado,
                    const char* nombreScript, const char* nombreGrupo);
    // MIEMBRO resolves its reference (its result); BICHO finds its creature (always 0).
    int Resuelve();

    int32_t clase = -1;
    uint32_t flags = kActivos;
    int32_t cant = 1;
    // BICHO: the name and the creature once found.
    char nombreBicho[32] = {};
    Bicho* bicho = nullptr;
    // MIEMBRO.
    RefMiembro miembro;
    // CON_ACTITUD: compared with the members' attitude word; set by the script that uses it.
    int32_t actitud = 0;
    // CON_SCRIPT: a script of the group, by name; set by the script that uses it.
    char nombreScript[32] = {};
    // BICHO_MAS_CERCANO_A_POS.
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    // OCUPA_POSPREDEF: predefined positions of the world's name list (not owned).
    std::vector<EntradaNombre*> posiciones;
};
