// The collection screen: the mission's collectables shown as an album of pages, each piece
// visible once its collectable has been collected.
#pragma once

#include "Sonido/EventoInput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GEAreaDibujo;
class GEBitmap;
class GEFuente;
class GELibreriaGrafica;
class GestorVentanas;
class NodoMsb;
class V_BotonGrafico;
class V_Ventana;
struct GEModoVideo;

class Coleccionario {
public:
    struct Trozo {
        int32_t id = -1;
        float x = 0.0f, y = 0.0f;
        GEBitmap* grafico = nullptr;
        char nombre[16] = {};
        int32_t reserva = 0;
    };
    struct Pagina {
        std::vector<Trozo> trozos;
    };

    Coleccionario();
    ~Coleccionario();
    Coleccionario(const Coleccionario&) = delete;
    Coleccionario& operator=(const Coleccionario&) = delete;

    int Init();
    int LoadPaginas(const NodoMsb* seccion);
    int Load();
    void Libera();
    void Draw(GEAreaDibujo& area);
    void OnInput(const EventoInput& e);
    void OnEvento(const EventoInput& e) { OnInput(e); }
    void Update();
    void NotificaModoVideo(const GEModoVideo& modo);
    void Coloca(int32_t ancho, int32_t alto);
    bool HasTrozos() const { return numPaginas > 0; }
    int32_t GetNumTrozos() const;
    bool IsInicializado() const { return inicializado; }
    GestorVentanas* GetGestorVentanas() { return gestor.get(); }
    void OnBoton(V_Ventana* boton);

    int32_t paginaActual = -1; // 1-based
    char nombreFondo[16] = {};
    int32_t numPaginas = -1;
    std::vector<Pagina> paginas;
    char ficheroGraficos[64] = {};
    int32_t origenX = 0, origenY = 0;
    bool inicializado = false;
    // Whether a collectable has been collected (the mission's collectables manager).
    std::function<bool(int32_t)> isConseguido;
    // The interface font the page counter is written in (Fuente8 when unset).
    const GEFuente* fuente = nullptr;
    // The pieces the last draw of a page showed; -1 before the first draw after Load.
    int32_t trozosDibujados = -1;
    V_BotonGrafico* anterior = nullptr;
    V_BotonGrafico* siguiente = nullptr;

private:
    void LiberaTodo();
    void Sal();

    std::unique_ptr<GestorVentanas> gestor;
    std::unique_ptr<GELibreriaGrafica> graficos;
    std::unique_ptr<GELibreriaGrafica> graficosTrozos;
    GEBitmap* fondo = nullptr;
    GEBitmap* imagenAnterior = nullptr;
    GEBitmap* imagenSiguiente = nullptr;
    int32_t anchoPantalla = 640, altoPantalla = 480;
};

// The running mission's collection screen, null without one.
extern Coleccionario* g_Coleccionario;
