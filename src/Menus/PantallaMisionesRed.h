// The network mission choice: the host lists the cooperative network missions the profile has
// opened and hosts a session for the chosen one, then shows its lobby.
#pragma once

#include "Menus/PantallaMenuRed.h"
#include "Ventanas/V_ListaItems.h"

#include <string>

class GEFuente;
class V_BotonGrafico;

// One network mission: its title and its row in the network mission list.
class ItemMisionRed : public V_ItemLista {
public:
    ItemMisionRed(const char* titulo, int32_t fila, GEFuente* fuente);
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool editando) override;
    const char* GetTexto() override { return titulo.c_str(); }
    GEFuente* GetFuente() override { return fuente; }

    std::string titulo;
    int32_t fila = -1;
    GEFuente* fuente = nullptr;
};

class PantallaMisionesRed : public PantallaMenuRed {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\missionsred.GRL";
    static constexpr const char* kFondo = "missionsred";
    // The first downward wheel turn after opening moves this many rows.
    static constexpr int32_t kFilasPrimeraRueda = 11;

    ~PantallaMisionesRed() override { PantallaMisionesRed::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    // Hosts the selected mission's session and shows its lobby; the screen stays when it fails.
    void Empieza();

    V_BotonGrafico* botonStart = nullptr;
    V_ListaItems* lista = nullptr;
    bool ruedaUsada = false;

private:
    void Vuelve();
    void QuitaLista();
};
