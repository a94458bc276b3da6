// The game pad interface's tables: the actions offered on what stands in front of the character
// (doors, windows, ladders, bodies, fences, walls...) and the item actions of its item row.
#pragma once

#include "Juego/ObjetosMundo/ContactoMapa.h"

#include <cstdint>

class Bicho;

// Which test a row's availability runs (none always passes).
enum TestAccionCercana : int32_t {
    TAC_NINGUNO,
    TAC_PUERTA,
    TAC_NO_CABLE,
    TAC_COLARSE,
    TAC_EXTREMO_CABLE,
    TAC_PUERTA_SUMERGIDA,
    TAC_ASOMARSE_VENTANA,
    TAC_ASOMARSE_PUERTA,
    TAC_ASOMARSE_ESCALA,
    TAC_ASOMARSE_ACCESO,
    TAC_ASOMARSE_CABLE,
    TAC_GANZUA,
    TAC_FORZAR_CERRADURA,
    TAC_FORZAR_CAJA,
    TAC_CIZALLA,
    TAC_SOPLETE,
    TAC_PUERTA_INTERIOR_CERRADA,
    TAC_PUERTA_INTERIOR_ABIERTA,
    TAC_POSTE_CABLE,
    TAC_HABITACULO_10,
    TAC_HABITACULO_20,
    TAC_PARED,
};

struct FilaAccionCercana {
    const char* cursor;
    uint32_t mascaraA, mascaraB, mascaraC;
    int32_t orden;
    TestAccionCercana test;
};

inline constexpr int32_t kNumAccionesCercanas = 30;
extern const FilaAccionCercana TablaAccionesCercanas[kNumAccionesCercanas];

// One entry of the nearby-action row: the row's words and exactly one target (an entity, an object
// record whose first word is its entity, or a point record of a scenery element).
struct AccionCercana {
    FilaAccionCercana fila{};
    Bicho* bicho = nullptr;
    ResultadoContacto objeto{};
    ResultadoContacto punto{};
    bool HasObjeto() const { return objeto.objeto != nullptr; }
    bool HasPunto() const { return punto.objeto != nullptr; }
    // The entity the entry aims at: its own, else its object record's; null for a point.
    Bicho* GetObjetivo() const;
};

// Whether a row applies to a target of those class words: all masks empty, or one shares a bit.
bool AplicaAccionCercana(const FilaAccionCercana& f, uint32_t claseA, uint32_t claseB, uint32_t claseC);
// The row's availability for the character on an entity (or object record's entity) or a point.
bool TestAccionCercanaDisponible(const FilaAccionCercana& f, const Bicho* personaje, const Bicho* objetivo,
                                 const ResultadoContacto* punto);

// Which test an item row's availability runs.
enum TestObjetoConsola : int32_t {
    TOC_NINGUNO,
    TOC_SITUACION_4, // bit 2 of flag word A
    TOC_SITUACION_8, // bit 3 of flag word A
    TOC_TRAJE_1,     // suit word 1
    TOC_TRAJE_0,     // suit word 0
    TOC_MARCA_40,    // bit 6 of flag word B
    TOC_MARCA_80,    // bit 7 of flag word B
};

struct FilaObjetoConsola {
    const char* elemento;
    int32_t orden; // 0: none
    int32_t tipoParametros;
    uint32_t tipoItem;
    uint32_t capacidad; // 0: anyone
    bool conObjetivo;
    TestObjetoConsola test;
};

inline constexpr int32_t kNumObjetosConsola = 24;
extern const FilaObjetoConsola TablaObjetosConsola[kNumObjetosConsola];

// Capability n of the character: bit n of its player state's bit set; 0 always holds.
bool TieneCapacidad(const Bicho* personaje, uint32_t capacidad);
// The first row of that element code whose capability the character has (with capacidad false,
// the first row of the code); null for none. The availability test is the caller's.
const FilaObjetoConsola* FindFilaObjeto(const Bicho* personaje, int32_t elemento, bool capacidad = true);
bool TestObjetoConsolaDisponible(const FilaObjetoConsola& f, const Bicho* personaje);
int32_t GetElementoFila(const FilaObjetoConsola& f);
