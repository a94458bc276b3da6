// The mission's own routes (section BANCORUTAS), found by name by the patrols' saved cursors and
// the script executor.
#pragma once

#include "Juego/Mision/ListaNombrada.h"
#include "Juego/Rutas/Ruta.h"

#include <memory>
#include <vector>

class NodoMsb;

class RutasMision : public ListaNombrada {
public:
    // Reads the RUTAS list of a BANCORUTAS node (absent: none); a route that fails to read is
    // dropped. Always 0.
    int Load(const NodoMsb* banco);
    // The first route of exactly that name; null if none.
    Ruta* FindRuta(const char* nombre) const { return static_cast<Ruta*>(FindPorNombre(nombre)); }
    int32_t GetNumEntradas() const override { return int32_t(rutas.size()); }
    EntradaListaNombrada* GetEntrada(int32_t i) const override { return rutas[size_t(i)].get(); }
    void Libera() {
        rutas.clear();
        cargada = 0;
    }

    std::vector<std::unique_ptr<Ruta>> rutas;
    uint8_t cargada = 0;
};
