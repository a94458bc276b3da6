// An ammunition item: a magazine or pack of rounds of one weapon kind, with its bullets and units.
#pragma once

#include "Juego/Comportamientos/ComporObjeto.h"

// Weapon kinds a magazine belongs to (the kinds of the weapon in hand).
enum TipoCargador : int32_t {
    CARGADOR_PISTOLA = 1,
    CARGADOR_RIFLE = 2,
    CARGADOR_RIFLECORTO = 3,
    CARGADOR_ZETA = 4,
    CARGADOR_ARPON = 5,
    CARGADOR_BAZOOKA = 7,
};

// Item data words: 0 bullets, 1 units, 2 kind. No stack rule: a magazine may hold more bullets
// than its kind's limit.
class ComporCargador : public ComporObjeto {
public:
    ComporCargador() : ComporObjeto(FichaObjeto{TPB_CARGADOR, CATEG_MUNICION}) {}

    // NUMBALAS (0), NUMUNIDADES (1) and TIPO_CARGADOR by name, any letter case; an unknown or
    // empty name is a pistol magazine.
    int Init(NodoMsb* parametros) override;
    // "\t999bullets/limit" with the limit of the kind (0 for a kind without one).
    bool GetTextoInfo(char* texto, int32_t tamano) override;
    // The frame's block, then bullets, units and kind (12 bytes).
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t GetBalas() const { return datos.palabras[0]; }
    int32_t GetUnidades() const { return datos.palabras[1]; }
    int32_t GetTipoCargador() const { return datos.palabras[2]; }

    // The kind of a TIPO_CARGADOR name; 1 for an unknown or empty one.
    static int32_t TipoPorNombre(const char* nombre);
};
