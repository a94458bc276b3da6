// The record through which a player character shows the in-game interface what it carries, what it
// may do and what it is doing: 79 words, rebuilt from its reset values on every tick by the unit and
// its actions.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstddef>
#include <cstdint>

class AristaPoligono;
class Bicho;
class StreamGrabacion;
class Cable;

// Up to five characters held by safe references: an entity that goes away leaves an empty slot,
// which the refresh drops.
class ListaBichosInterfaz {
public:
    static constexpr int32_t kMaximo = 5;
    ListaBichosInterfaz() = default;
    ListaBichosInterfaz(const ListaBichosInterfaz&) = delete;
    ListaBichosInterfaz& operator=(const ListaBichosInterfaz&) = delete;

    // False when full or for null.
    bool Add(Bicho* b);
    bool Remove(Bicho* b);
    bool Contiene(const Bicho* b) const;
    // Null for an index past the entries or an entry whose entity is gone.
    Bicho* Get(int32_t i) const;
    int32_t GetNum() const { return num; }
    void Vacia();
    // Drops the entries whose entity is gone, keeping the others in order.
    void Compacta();

private:
    RefSegura refs[kMaximo];
    int32_t num = 0;
};

class EstadoInterfazUnidad {
public:
    static constexpr int32_t kNumPalabras = 79;
    // The first and last word of the plain block and of its bit set.
    static constexpr int32_t kPrimeraPlana = 10;
    static constexpr int32_t kUltimaPlana = 54;
    static constexpr int32_t kPrimeraBit = 11;

    EstadoInterfazUnidad() { Reset(); }
    EstadoInterfazUnidad(const EstadoInterfazUnidad&) = delete;
    EstadoInterfazUnidad& operator=(const EstadoInterfazUnidad&) = delete;

    // Every word 0 but flagsSituacion 0x500000, word 19 -1.0, word 23 8, word 36 -1 and tipoTraje 6;
    // the two character lists are kept.
    void Reset();
    // Saves or loads the record: the references (word 5 after the other nine), the plain block with
    // word 55 as 0, the positions, the two lists, words 74 to 77 and the distracted soldier. 1 on a
    // failed reference, a list count outside 0..5 or a short stream.
    int Serializa(int grabar, StreamGrabacion* s);
    // Bit i of the bit set that begins at word 11 (bit i mod 32 of word 11 + i / 32); a bit beyond
    // the plain block is ignored.
    void SetBit(uint32_t i);
    bool TestBit(uint32_t i) const;
    // A word of the plain block (10 to 54) as its 32 bits; 0 outside it.
    uint32_t GetPalabra(int32_t i) const;
    void SetPalabra(int32_t i, uint32_t v);

    // Words 0 to 9.
    Bicho* pegadoA = nullptr;
    Bicho* pasoObservado = nullptr;
    Bicho* ventanaMira = nullptr;
    Bicho* ventanaMiraVentana = nullptr;
    Bicho* ventanaObservada = nullptr;
    Bicho* duenoPerro = nullptr;
    AristaPoligono* paredActual = nullptr;
    Bicho* muertoLlevado = nullptr;
    Cable* cable = nullptr;
    Bicho* escondite = nullptr;

    // Words 10 to 54, a plain block of 32-bit words.
    struct Plana {
        uint32_t escalandoMuro;
        uint32_t flagsObjetos;
        uint32_t flagsObjetos2;
        uint32_t flagsAcciones;
        uint32_t mascaraObjetos;
        uint32_t permisosConduccion;
        float barraAire;
        float barraAgarre;
        float barraFrio;
        float palabra19;
        uint32_t flagsSituacion;
        uint32_t flagsMarca;
        uint32_t flagsModos;
        int32_t palabra23;
        int32_t palabra24;
        uint32_t mascaraInterruptores;
        int32_t granadas, bombasGas, botesHumo, molotovs;
        int32_t municionFrancotirador;
        int32_t bombas, bombasActivas;
        int32_t bombasPuestas;
        int32_t minas, minasContraCarro;
        int32_t fachadaActual;
        // Word 37, the spy word the spy's look and go buttons read (0 to 2 allow them).
        int32_t palabraEspia;
        int32_t municionPistola, municionBazooka, municionRifleCorto, municionMetralleta, municionArpon;
        int32_t ampollas, dosisJeringuilla;
        int32_t cargasSoplete;
        int32_t botellas, botellasDrogadas;
        int32_t dosisNarcotico;
        int32_t cuchillos;
        int32_t cigarrillos;
        // Word 51, the face-sequence word: the sequence index the face shows.
        int32_t secuenciaCara;
        uint32_t lanzallamas; // first byte: burning
        int32_t tipoTraje;
        int32_t rangoTraje;
    } p{};
    static_assert(sizeof(Plana) == (kUltimaPlana - kPrimeraPlana + 1) * 4, "45 plain words");

    // Word 55: the distracted soldier's target; words 56 to 63: two world positions.
    Bicho* objetivo = nullptr;
    PosMundo posTrampa;
    PosMundo posObjetivo;
    // Words 64 to 73.
    ListaBichosInterfaz bombasPuestas;
    ListaBichosInterfaz actuables;
    // Words 74 to 78.
    int32_t tipoArmaPedido = 0;
    int32_t humorRetrato = 0;
    int32_t gestoRetrato = 0;
    int32_t nivelVida = 0;
    Bicho* soldadoDistraido = nullptr;
};
