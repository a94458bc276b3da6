// The mission-end screens, owned by the mission-end state: mission complete, the collection, the
// score with its points and decoration pages, mission failed and the quartermaster notice; and
// the main menu's review of a recorded score.
#pragma once

#include "Menus/PantallaMenu.h"

#include <string>

class EstadisticasMision;
class EstadoFinMision;
class GEBitmap;
class GELibreriaGrafica;
class ListaMisiones;
class V_BotonTexto;

class PantallaMisionCompleta : public PantallaResultado {
public:
    static constexpr const char* kLibreria = "DATA\\INTENDENCIA\\INTENDENCIA_PLUS.GRL";
    void Abre() override;
    void Cierra() override;
    void Draw(GEAreaDibujo& area) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    int32_t canalMusica = -1;
};

class PantallaColeccionario : public PantallaResultado {
public:
    void Abre() override;
    void Cierra() override;
    void Draw(GEAreaDibujo& area) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    bool cargado = false;

private:
    void Sigue();
};

class PantallaPuntos : public PantallaResultado {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\SCORE.GRL";
    // The ratings in the order of the rows.
    enum {
        NOTA_TIEMPO,
        NOTA_SECUNDARIOS,
        NOTA_BAJAS,
        NOTA_SIN_DISPARAR,
        NOTA_AMORDAZADOS,
        NOTA_DANO,
        NOTA_VISTO,
        NOTA_ESCENARIOS,
        NOTA_PUNTUACION,
        NUM_NOTAS
    };
    enum { MODO_NADA = 0, MODO_PUNTOS = 1, MODO_CONDECORACION = 2, MODO_PUNTOS_Y_CONDECORACION = 3 };
    static const int32_t kFilasNotas[NUM_NOTAS];

    ~PantallaPuntos() override { PantallaPuntos::Free(); }
    void Free() override;
    void Abre() override;
    void Cierra() override;
    void Draw(GEAreaDibujo& area) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    void SetDatos(EstadisticasMision& e);
    void SetDatosRegistro(const int32_t notas[NUM_NOTAS], int32_t horas, int32_t minutos, int32_t segundos,
                          int32_t cuenta, const char* clave);
    // Computes the page mode when it is 0 and loads the page's graphics; non-zero when the library
    // does not load.
    int CargaGraficos();
    void LiberaGraficos();
    void Sale();
    // The page mode as it would be computed now.
    int32_t CalculaModo() const;
    // The page mode of a mission (mis, dir) of the campaign list, or of a review without a mission.
    static int32_t CalculaModoDe(bool hayMision, const ListaMisiones* lista, const char* mis, const char* dir,
                                 int32_t puntuacion, int32_t condecoracion);
    // True when a rating is drawn as medals; any other is drawn "---".
    static bool IsNotaConMedallas(int32_t nota) { return nota >= 1 && nota <= 5; }
    // The points page, drawn at absolute surface coordinates.
    void DibujaPagina(GEAreaDibujo& area);

    std::string textoTiempo = "00:00:00";
    std::string textoCuenta = "0";
    std::string textoClave = "---";
    int32_t notas[NUM_NOTAS] = {};
    int32_t condecoracion = 0;
    int32_t modo = MODO_NADA;
    // The rank the last draw's promotion line named; -1 when it drew none.
    int32_t ascensoDibujado = -1;
    GELibreriaGrafica* libreria = nullptr;
    GEBitmap* medalla = nullptr;
    GEBitmap* fondo = nullptr;
};

class PantallaMisionFracasada : public PantallaResultado {
public:
    ~PantallaMisionFracasada() override { PantallaMisionFracasada::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno) override;
    void Abre() override;
    void Cierra() override;
    void Draw(GEAreaDibujo& area) override;
    void SetRect(const GERectangulo& r) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool MuestraEstadoRed() override { return true; }

    V_BotonTexto* botonContinuar = nullptr;
    int32_t canalMusica = -1;
};

class PantallaFinMision : public PantallaResultado {
public:
    ~PantallaFinMision() override { PantallaFinMision::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno) override;
    void Abre() override;
    void Draw(GEAreaDibujo& area) override;
    void SetRect(const GERectangulo& r) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;

    V_BotonTexto* botonContinuar = nullptr;
};

// The main menu's review of the mission-end state's score screen.
class PantallaVerPuntos : public PantallaMenu {
public:
    void Abre() override;
    void Cierra() override;
    void Draw(GEAreaDibujo& area) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;

private:
    void Vuelve();
};

// After the quartermaster notice: back to the game.
void ContinuaTrasMision();
// Plays the session's current mission again.
void ReintentaMision();
// The mission-end state, when the application has one.
EstadoFinMision* GetEstadoFinMision();
