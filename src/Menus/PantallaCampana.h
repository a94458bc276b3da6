// The campaign missions screen: the missions the selected profile may play at a difficulty, the
// three difficulty tabs, a field for a mission code, the player's name and rank, and the ways on to
// the saved games and the decorations.
#pragma once

#include "Menus/PantallaMenu.h"
#include "Ventanas/V_ListaItems.h"

#include <string>

class GEBitmap;
class GEFuente;
class V_BotonGrafico;
class V_DeslizadorV;
class V_VentanaPopUp;
struct EntradaMision;
struct RegistroMision;

// One mission of the list, made from its campaign entry and the profile's record of it.
class ItemMisionCampana : public V_ItemLista {
public:
    ItemMisionCampana(const EntradaMision& e, const RegistroMision& r, int32_t dificultad, GEFuente* fuente);
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool editando) override;

    std::string texto;
    std::string mis;
    std::string dir;
    int32_t puntuacion[3] = {};
    int32_t estado[3] = {};
    const char* claves[3] = {};
    // Why the mission cannot be started (its files are missing); empty when it can. The row is
    // drawn dimmed with the reason after its text.
    std::string motivo;
    GEFuente* fuente = nullptr;
};

// The code field's one entry: up to five characters, drawn only by its edit field.
class ItemClave : public V_ItemLista {
public:
    static constexpr int32_t kMaxLongitud = 5;
    explicit ItemClave(GEFuente* f) : fuente(f) {}
    const char* GetTexto() override { return texto.c_str(); }
    int32_t GetMaxLongitud() override { return kMaxLongitud; }
    uint32_t GetMaxAncho() override { return 100; }
    void SetTexto(const char* t) override { texto = t ? t : ""; }
    GEFuente* GetFuente() override { return fuente; }

    std::string texto;
    GEFuente* fuente = nullptr;
};

class PantallaCampana : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\MISSIONS.GRL";
    static constexpr int kNumInsignias = 10;

    ~PantallaCampana() override { PantallaCampana::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void Draw(GEAreaDibujo& area) override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;

    void SeleccionaDificultad(int32_t d);
    void IniciaMision();
    void IntroduceClave();
    void VerResultados(int32_t x, int32_t y);
    // The typed code: the open field's text, else the last one stored.
    std::string GetTextoClave() const;

    V_BotonGrafico* botonStart = nullptr;
    V_BotonGrafico* botonPartidas = nullptr;
    V_ListaItems* lista = nullptr;
    V_ListaItems* listaClave = nullptr;
    V_BotonGrafico* botonFacil = nullptr;
    V_BotonGrafico* botonNormal = nullptr;
    V_BotonGrafico* botonDificil = nullptr;
    V_BotonGrafico* botonDecoraciones = nullptr;
    int32_t dificultadMostrada = -1;
    GEBitmap* imagenesTabs[6] = {};
    GEBitmap* imagenesEtiquetas[5] = {};
    V_DeslizadorV* barra = nullptr;
    GEBitmap* insignias[kNumInsignias] = {};
    int32_t filaPendiente = -1;
    bool ruedaPendiente = false;
    V_VentanaPopUp* popUp = nullptr;
    // The rank the last draw showed in the profile block (0 none); -1 without a profile.
    int32_t rangoDibujado = -1;

private:
    void QuitaListas();
    void PonGraficosTabs();
    void Vuelve();
    // Closes the menus and launches the session's mission (the main menu state only).
    void Lanza(bool previa);
};
