// The session list: the sessions of this game found on the chosen connection, probed again every
// 25 frames; joining one (when its host runs our program and data versions) shows its lobby.
#pragma once

#include "Menus/PantallaMenuRed.h"
#include "Red/SesionRed.h"
#include "Ventanas/V_ListaItems.h"

#include <string>

class GEFuente;
class V_BotonGrafico;

// One session found: its mission's title, its name, the mission's kind and its players.
class ItemSesionRed : public V_ItemLista {
public:
    ItemSesionRed(const SesionEncontrada& sesion, const char* titulo, int32_t tipoMision, GEFuente* fuente);
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool editando) override;
    const char* GetTexto() override { return sesion.Nombre.c_str(); }
    GEFuente* GetFuente() override { return fuente; }

    SesionEncontrada sesion;
    std::string titulo;
    int32_t tipoMision = 0;
    bool unible = false;
    bool presente = true;
    GEFuente* fuente = nullptr;
};

class PantallaSesiones : public PantallaMenuRed {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\SESSION.GRL";
    static constexpr const char* kFondo = "SESSION";
    static constexpr int32_t kFramesRefresco = 25;

    ~PantallaSesiones() override { PantallaSesiones::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    // Lists what answered the last probe and probes again; back to the connection screen when
    // the probe cannot be sent.
    void Refresca();
    // Joins the selected session and shows its lobby, or a notice saying why not.
    void Une();

    V_BotonGrafico* botonJoin = nullptr;
    V_BotonGrafico* botonCreate = nullptr;
    V_BotonGrafico* botonRefresh = nullptr;
    V_ListaItems* lista = nullptr;
    int32_t cuentaRefresco = kFramesRefresco;

private:
    // The items again from the sessions known now, the selection kept on its row.
    void Rellena();
    // True when the sessions known now differ from the items shown and are no fewer.
    bool HayNuevas();
    void Vuelve();
    void MuestraMisiones();
    void QuitaLista();
};
