// The progress screen of mission loads, saved-game loads and saves: the steps of a fixed table
// weighted into one bar, drawn straight to the back buffer and shown from inside the load, with
// the window's events pumped and queued until the load ends.
#pragma once

#include "Juego/Partida/ServiciosPartida.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GEAreaDibujo;
class GEBitmap;
class GELibreriaGrafica;
class GESuperficie;

// One step of a progress table: its name and its share of the whole bar in per cent.
struct PasoProgreso {
    const char* nombre;
    int32_t peso;
};

// The step table of a kind (0 to 2), with its length; null for any other.
const PasoProgreso* GetTablaProgreso(int32_t tipo, int32_t& numPasos);
// The mission screen's pictures due at progress G out of n: G / (100 / (n + 1)), the divisor at
// least 1 so that a hundred pictures or more divide safely.
int32_t GetImagenesDebidas(int32_t progreso, int32_t numImagenes);
// The width of the bar's filled part at progress G, kept within the bar.
int32_t GetAnchoRelleno(int32_t progreso, int32_t anchoBarra);
// The spark's left edge: centred on the end of the fill, never left of 20 pixels into the bar.
int32_t GetXChispa(int32_t xBarra, int32_t relleno, int32_t anchoChispa);

class PantallaProgreso {
public:
    PantallaProgreso();
    ~PantallaProgreso();
    PantallaProgreso(const PantallaProgreso&) = delete;
    PantallaProgreso& operator=(const PantallaProgreso&) = delete;

    // (Re)initialises and makes this screen the target of the helpers' progress reports. 0.
    int Init();
    // Frees what it holds and takes no more reports.
    void Free();
    void Libera();
    void Empieza(int32_t tipo);
    void EmpiezaMision(int32_t tipo, const char* directorio, const char* nombre);
    void SetProgreso(int32_t tipo, int32_t paso, int32_t porcentaje);
    // The helpers' report: the current step's percentage, while a step is current.
    void SetPorcentaje(int32_t porcentaje);
    void Termina();
    void FundidoFinal();

    // The current step's last percentage.
    int32_t GetPorcentaje() const { return porcentaje_; }
    int32_t GetProgreso() const { return base_ + parcial_; }
    int32_t GetBase() const { return base_; }
    int32_t GetTipo() const { return tipo_; }
    int32_t GetPaso() const { return paso_; }
    bool IsPantallaMision() const { return pantallaMision_; }
    int32_t GetNumImagenes() const { return int32_t(imagenes_.size()); }
    // Draws into this surface instead of the display (tests).
    void SetDestino(GESuperficie* s) { destino_ = s; }
    // Loads a mission's loading screen, "DATA\MISIONES\<directory>\<file>": 0 when its
    // background was found.
    int CargaPantallaMision(const char* directorio, const char* fichero);
    // How many times a picture was shown.
    int32_t GetNumPresentados() const { return presentados_; }

private:
    struct ImagenMision {
        GEBitmap* grafico = nullptr;
        int32_t x = 0, y = 0;
    };

    void CargaGenerica();
    void Dibuja();
    void DibujaGenerica();
    void DibujaMision();
    void DibujaSencilla();
    bool AbreArea(GEAreaDibujo& area);
    void Muestra();
    bool NoDibujar() const;

    bool inicializada_ = false;
    const PasoProgreso* tabla_ = nullptr;
    int32_t numPasos_ = 0;
    int32_t base_ = 0;
    int32_t paso_ = -1;
    int32_t parcial_ = 0;
    int32_t tipo_ = -1;
    int32_t ultimoDibujado_ = 0;
    bool dibujado_ = false;
    int32_t subPaso_ = -1;
    std::unique_ptr<GELibreriaGrafica> generica_;
    bool sencillo_ = false;
    bool pausa_ = true;
    int32_t ultimoInformado_ = 0;
    bool pantallaMision_ = false;
    std::unique_ptr<GELibreriaGrafica> libreriaMision_;
    std::vector<ImagenMision> imagenes_;
    GEBitmap* fondo_ = nullptr;
    std::string directorio_, nombre_;
    GEBitmap* fondoBarra_ = nullptr;
    GEBitmap* rellenoBarra_ = nullptr;
    int32_t porcentaje_ = 0;
    int32_t chispa_ = 1;
    GESuperficie* destino_ = nullptr;
    int32_t presentados_ = 0;
};

extern PantallaProgreso* g_PantallaProgreso;
