// The mission's store of animation definitions: records of a plain list are read for each
// representation, those of a macro list once per macro name and state, then shared.
#pragma once

#include "Juego/Animacion/DefinicionAnimacion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NodoMsb;
class Representacion;

class CacheDefinicionesAnimacion {
public:
    ~CacheDefinicionesAnimacion() { Vacia(); }

    // The definition of the record's state for the representation; null for a null record or an
    // unknown state.
    DefinicionAnimacion* GetDefinicion(Representacion* rep, const NodoMsb* sec, const char* macro,
                                       bool sinErroresConsola);
    // A new definition read from the record.
    std::unique_ptr<DefinicionAnimacion> LeeDefinicion(int32_t estado, const NodoMsb* sec, bool sinErroresConsola,
                                                       Representacion* rep);
    // Frees every definition and macro entry.
    void Vacia();

    bool IsIniciado() const { return iniciado; }
    int32_t GetNumDefiniciones() const;

private:
    friend int InitCacheDefinicionesAnimacion();
    struct ParMacro {
        int32_t estado;
        std::unique_ptr<DefinicionAnimacion> definicion;
    };
    struct EntradaMacro {
        std::string nombre;
        std::vector<ParMacro> pares;
        // The model of the representation that read the entry first; others are told once.
        const void* modelo = nullptr;
        bool avisado = false;
    };

    bool iniciado = false;
    std::vector<EntradaMacro> macros;
    std::vector<std::unique_ptr<DefinicionAnimacion>> definiciones;
};

extern CacheDefinicionesAnimacion* g_CacheDefinicionesAnimacion;
// Makes the mission's empty store, replacing one that exists; 1 when memory runs out.
int InitCacheDefinicionesAnimacion();
void LiberaCacheDefinicionesAnimacion();
