// Stand-ins for the item behaviours: each gives its entity the item's type code and a data record
// whose words come from the list "DATOS" of its parameters, and saves the words with its block.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"

// The item's data words from the list "DATOS" of the behaviour's parameters.
void LeeDatosObjeto(const NodoMsb* parametros, DatosEspecificos& datos);

class ComporObjeto : public Compor {
public:
    explicit ComporObjeto(uint32_t tipo) : tipo_(tipo) {}
    ~ComporObjeto() override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    DatosEspecificos datos;

private:
    uint32_t tipo_;
};

#define KSTV_COMPOR_OBJETO(Clase, Tipo)                                                                                \
    class Clase : public ComporObjeto {                                                                                \
    public:                                                                                                            \
        Clase() : ComporObjeto(Tipo) {}                                                                                \
    };
KSTV_COMPOR_OBJETO(ComporPistola, TPB_PISTOLA)
KSTV_COMPOR_OBJETO(ComporRifle, TPB_RIFLE)
KSTV_COMPOR_OBJETO(ComporRifleFranco, TPB_RIFLE_FRANCO)
KSTV_COMPOR_OBJETO(ComporCargador, TPB_CARGADOR)
KSTV_COMPOR_OBJETO(ComporTabaco, TPB_TABACO)
KSTV_COMPOR_OBJETO(ComporGranada, TPB_GRANADA)
KSTV_COMPOR_OBJETO(ComporMina, TPB_MINA)
KSTV_COMPOR_OBJETO(ComporMinaContraCarro, TPB_MINACONTRACARRO)
KSTV_COMPOR_OBJETO(ComporJeringuilla, TPB_JERINGUILLA)
KSTV_COMPOR_OBJETO(ComporMolotov, TPB_MOLOTOV)
KSTV_COMPOR_OBJETO(ComporMetralleta, TPB_METRALLETA)
KSTV_COMPOR_OBJETO(ComporArpon, TPB_ARPON)
KSTV_COMPOR_OBJETO(ComporTraje, TPB_TRAJEGENERICO)
KSTV_COMPOR_OBJETO(ComporAmpolla, TPB_AMPOLLA)
KSTV_COMPOR_OBJETO(ComporTirachinas, TPB_TIRACHINAS)
#undef KSTV_COMPOR_OBJETO
