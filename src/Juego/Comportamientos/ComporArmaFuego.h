// Firearm items: the pistol, rifles, machine gun, harpoon gun and bazooka. Each keeps its units,
// bullets and model in the item data words the inventory and the shots read.
#pragma once

#include "Juego/Comportamientos/ComporObjeto.h"

// What a firearm class reads and shows.
struct FichaArmaFuego {
    uint32_t tipo = 0;
    uint32_t categoria = CATEG_ARMA;
    // The global parameter giving a German weapon's bullets when NUMBALAS is absent.
    const char* parametroBalas = "";
    // ALEMANA decides between unlimited (allied) and counted bullets; without it always counted.
    bool leeAlemana = true;
    bool leeJapo = false;
    // Libera also resets the item data.
    bool liberaDatos = true;
};

// Item data words: 0 units, 1 bullets (32000 unlimited), 2 Japanese model (0/1).
class ComporArmaFuego : public ComporObjeto {
public:
    explicit ComporArmaFuego(const FichaArmaFuego& ficha);

    void Libera() override;
    // ALEMANA, NUMBALAS, NUMUNIDADES and ARMAJAPO as the class reads them.
    int Init(NodoMsb* parametros) override;
    // Bullets and their limit, units and theirs (the harpoon gun and bazooka units first), spaced
    // by kind; the bullets red when there are none. False (no text) with unlimited bullets or a
    // buffer too short.
    bool GetTextoInfo(char* texto, int32_t tamano) override;
    // The frame's block, then units, bullets and the model byte (9 bytes).
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t GetUnidades() const { return datos.palabras[0]; }
    int32_t GetBalas() const { return datos.palabras[1]; }
    bool IsJapo() const { return datos.palabras[2] != 0; }

    const FichaArmaFuego& GetFichaArma() const { return fichaArma_; }

private:
    void DatosPorDefecto();

    FichaArmaFuego fichaArma_;
};

class ComporPistola : public ComporArmaFuego {
public:
    ComporPistola();
};

class ComporRifle : public ComporArmaFuego {
public:
    ComporRifle();
};

class ComporRifleFranco : public ComporArmaFuego {
public:
    ComporRifleFranco();
};

class ComporMetralleta : public ComporArmaFuego {
public:
    ComporMetralleta();
};

class ComporArpon : public ComporArmaFuego {
public:
    ComporArpon();
};

class ComporBazooka : public ComporArmaFuego {
public:
    ComporBazooka();
    // Leaving takes the type code, the item data and the bazooka bit, keeping the weapon bit.
    void QuitaBicho() override;
};
