// A costume item: snow suit, diving suit, prisoner clothes, the dress, an enemy uniform or the
// allied snow suit. Publishes its record as the object's type data and counts the uniforms of a
// stack and their wear.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"

// Costume kinds.
enum TipoTraje : int32_t {
    TRAJE_NIEVE = 0,
    TRAJE_BUZO = 1,
    TRAJE_PRESO = 2,
    TRAJE_VESTIDO = 3,
    TRAJE_UNIFORME = 4,
    TRAJE_NIEVE_ALIADO = 5,
    TRAJE_NINGUNO = 6,
};

// The costume record. Its fields live in the item data words that the stacking rules read:
// 0 kind, 1 rank, 2 snow flag, 3 Japanese flag, 4 remaining wear, 5 wear per unit, 6 units,
// 7 look, 8 map zone, 9..18 the uniform type of each unit (38 unused).
class DatosTraje : public DatosEspecificos {
public:
    static constexpr int32_t kMaxUniformes = 10;
    static constexpr int32_t kPalabraUniformes = 9;

    DatosTraje() { Reset(); }
    // Kind 6, rank 0, flags 0, zone, wear and wear per unit -1, one unit, look 0, all entries 38.
    void Reset();

    int32_t& Tipo() { return palabras[0]; }
    int32_t& Rango() { return palabras[1]; }
    int32_t& EsDeNieve() { return palabras[2]; }
    int32_t& EsJapones() { return palabras[3]; }
    // -1: never wears out.
    int32_t& Desgaste() { return palabras[4]; }
    int32_t& RetalesPorUnidad() { return palabras[5]; }
    int32_t& Unidades() { return palabras[6]; }
    int32_t& Aspecto() { return palabras[7]; }
    // -1: none.
    int32_t& Zona() { return palabras[8]; }
    int32_t* Uniformes() { return palabras + kPalabraUniformes; }
    const int32_t* Uniformes() const { return palabras + kPalabraUniformes; }
    // The used entries, within 0..10 whatever the units word holds.
    int32_t NumUsados() const;

    // The type shown: the first entry.
    int32_t GetUniforme() const { return Uniformes()[0]; }
    // Moves the first entry behind the last used one.
    void RotaUniformes();
    // Appends a type while fewer than 10 entries are used; true when added.
    bool AddUniforme(int32_t tipoUniforme);
    // Appends the used entries of another record while room is left.
    void JuntaUniformes(const DatosTraje& otro);

    // Rotates until another type comes first, at most once per unit; true when one did.
    bool SiguienteUniforme();
    // Rotates once and takes the last used entry out; its type, or 38 when the stack holds fewer
    // than two units (the last unit stays).
    int32_t SacaUniforme();
    // The flags and look of the first type.
    void ActualizaAspecto();

    // One tick of wear of a worn costume: only snow suits and uniforms that wear, with a positive
    // wear per unit. A unit is lost when the wear falls below that of the units left; true when
    // the wear reaches 0.
    bool Gasta();

    Bicho* GetObjetoTraje() const { return static_cast<Bicho*>(objeto); }
    // Worn by a character (flagA). Not saved: the wearer's unit marks it again after a load.
    bool IsPuesto() const { return flagA != 0; }
    void SetPuesto(bool puesto) { flagA = puesto ? 1 : 0; }
    char nombreZona[41] = {};
};

class ComporTraje : public Compor {
public:
    ComporTraje() = default;
    ~ComporTraje() override;
    void Libera() override;
    // Ignores every message.
    void Mensaje(int32_t, intptr_t) override {}
    int Init(NodoMsb* parametros) override;
    // The object becomes a costume (type 80) with this record; bit 0x40000 of flagsExtra.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // The zone by name, the units within the stack limit (at least 1), one entry per unit.
    void PostInit() override;
    // A wearing uniform: "\t999units/limit      wear%"; false for anything else.
    bool GetTextoInfo(char* texto, int32_t tamano) override;
    // The frame's block; when active the owner, a 32-byte block, the object and the ten entries.
    int Serializa(int grabar, StreamGrabacion* s) override;

    DatosTraje& GetDatos() { return datos; }

    // By name, any letter case; every other name is kind 6.
    static int32_t GetTipoTraje(const char* nombre);
    // By name, any letter case; every other name is rank 0.
    static int32_t GetRango(const char* nombre);

private:
    void Marca(Bicho* dueno);

    DatosTraje datos;
};
