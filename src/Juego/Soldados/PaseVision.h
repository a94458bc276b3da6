// The enemy soldiers' vision pass: once per tick, after every character has moved, each awake
// enemy soldier's vision takes its cone from where he stands now, so that what is asked of it until
// the next look (sight tests, the view indicator, the sight lines) starts from his pose of this tick;
// then the sight lines show what the enemy watchers on screen see of the allies.
#pragma once

#include "Juego/Mundo/ListaDiferida.h"

#include <cstdint>

class Bicho;
class ListaLineasVision;

class PaseVision {
public:
    void Init() { vistas = 0; }
    void Release() { vistas = 0; }
    // Walks the list in its order; the visions that looked are counted for the last pass only.
    // With a line list, each enemy watcher shown on screen gets a line to every ally and every
    // dummy it sees in a colour that is not black.
    void Actualiza(ListaDiferida<Bicho*>& alemanes, ListaLineasVision* lineas = nullptr);
    int32_t GetVistas() const { return vistas; }

    // Alive, not out of action, and with the senses of a soldier awake when he has them.
    static bool IsDespierto(const Bicho* b);

private:
    void Lineas(Bicho* b, ListaLineasVision& lineas);

    int32_t vistas = 0;
};

// The world's pass: nothing without its pass object.
void ActualizaVistasAlemanes(PaseVision* pase, ListaDiferida<Bicho*>& alemanes, ListaLineasVision* lineas = nullptr);
