// Movement kinds, the polygon-flag filter a mover carries, and whether a floor polygon admits a
// kind.
#pragma once

#include <cstdint>

class AristaPoligono;
class Bicho;
class PoligonoSuelo;
struct NodoCamino;

// Search options: whole families of passages a search may use.
enum : uint32_t {
    FL_USA_TRANSFERS = 0x1,
    FL_USA_ESCALAS = 0x2,
    FL_USA_BARRAS = 0x4,
    FL_USA_ENCARAMARSE = 0x8,
    FL_USA_VALLAS = 0x10,
    FL_USA_VALLAS_ESPECIALES = 0x20,
    FL_USA_PUERTAS_INTERIORES = 0x40,
    FL_USA_SECTORES_FUERA_MAPA = 0x80,
    FL_USA_BUSQUEDA_ALTERNATIVA_SECTORES_SOLOAGACHADOS = 0x100,
    FL_USA_SALTO_DE_ACANTILADOS = 0x200,
    FL_USA_SALTO_DE_ACANTILADOS_A_AGUA = 0x400,
    FL_NO_USA_AUTOTRANSFERS = 0x800,
    FL_USA_TRANSFERS_O_AUTOTRANSFERS_SOLO_SI_NECESARIO = 0x1000,
    FL_USA_MODO_3D = 0x2000,
};

struct TipoMovimiento {
    float escalon;     // highest rise
    float escalonBajo; // deepest drop (cliff edges)
    float radio;
    int32_t modo; // 1 amphibious, 4 filter not fitted to the character
    const char* nombre;
};

enum : int32_t {
    TMOV_ALIADO = 0,
    TMOV_ALIADO_BUCEANDO,
    TMOV_ALIADO_NADANDO,
    TMOV_ALIADO_AGACHADO,
    TMOV_ALIADO_ANFIBIO,
    TMOV_CADAVER,
    TMOV_RATA,
    TMOV_ALEMAN,
    TMOV_ALEMAN_BUCEANDO,
    TMOV_ALEMAN_NADANDO,
    TMOV_ALEMAN_ANFIBIO,
    TMOV_TIBURON,
    TMOV_ALIADO_SIGUIENTE_OBJETIVO,
    kNumTiposMovimiento
};

// The kind's row; null outside 0..12.
const TipoMovimiento* GetTipoMovimiento(int32_t tipo);

// Which polygon flags a mover requires, refuses or ignores, bit by bit. A zeroed record has no rules.
struct CapacidadesMovimiento {
    uint32_t mencionados = 0;
    uint32_t requeridos = 0;
    uint32_t decididos = 0;
    uint32_t cambios = 0;
    // Walk state, used only while the rules are walked bit by bit.
    int32_t bitActual = 0;
    uint32_t visitados = 0;
    uint32_t mascaraActual = 0;
    uint8_t recorriendo = 0;

    // Mode 0 must carry, 1 must not carry, 2 indifferent; the new change count (mode - 2 for others).
    int32_t Set(uint32_t mascara, int32_t modo);
    // 0 required, 1 refused, 2 indifferent.
    int32_t Test(uint32_t bit) const;
    // Adds the kind's default rules for the bits not mentioned yet.
    static CapacidadesMovimiento& AjustaATipoMovimiento(int32_t tipo, CapacidadesMovimiento& c);
    // Fits the rules of wire fences, restricted and crouch-only polygons to the character.
    static CapacidadesMovimiento* AjustaABicho(const Bicho* b, CapacidadesMovimiento* c, uint32_t opciones);
    // The names of the set FL_USA_ bits in bit order, each followed by a blank or a line end; each
    // name with its separator is cut to maximo characters. The text must hold the whole list.
    static void Imprime(uint32_t opciones, char* texto, int32_t maximo, bool finesLinea);

    // Walking the mentioned bits from the lowest.
    void Inicia();
    uint32_t GetMascaraActual() const { return mascaraActual; }
    int32_t GetEstadoActual() const { return Test(mascaraActual); }
    void Siguiente();
    bool IsFin() const { return visitados >= cambios || mascaraActual == 0; }
    void Termina() { recorriendo = 0; }
};

// The height test of a step across the edge (of the from-polygon) into the to-polygon: a rise up to
// the kind's step, a drop down to its low step, both limits included.
bool AlturaPasoAdmisible(int32_t tipo, const PoligonoSuelo* desde, const PoligonoSuelo* hasta, const AristaPoligono* e);
// Whether a search may step from one polygon node (leaving through its exit edge) into the next.
bool AdmiteTransicion(int32_t tipo, const NodoCamino& desde, const NodoCamino& hasta, const CapacidadesMovimiento* c,
                      bool ignoraTransitable, bool permiteBloqueado, bool soloAcantilado);
// A step between water (2, 4) and shore (3), both polygon nodes.
bool IsTransicionOrilla(const NodoCamino& desde, const NodoCamino& hasta);
