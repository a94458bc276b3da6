// Sight lines: coloured bands drawn from a watcher's eyes to what it watches, for as long as it
// sees it and its scenario is on screen, rebuilt each tick from the world's list.
#pragma once

#include "EngineGrafico/GEObjetoBanda.h"
#include "Juego/Bichos/RefSegura.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Bicho;
class GEObjeto3D;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;
struct OrigenVista;
struct PuntoManejo;

struct EntradaLineaVision {
    RefSegura observador;
    RefSegura bicho;
    RefSegura punto;
    int32_t tipo = 0;

    Bicho* GetObservador() const;
    Bicho* GetBicho() const;
    PuntoManejo* GetPunto() const;
};

// The colour of a line kind (0 to 8), 8 bits a channel; black for any other kind.
struct ColorLineaVision {
    uint8_t r = 0, g = 0, b = 0;
};
constexpr int32_t kNumTiposLineaVision = 9;
constexpr int32_t kTipoLineaObjetivo = 7;
ColorLineaVision GetColorLineaVision(int32_t tipo);
uint16_t Color565(uint8_t r, uint8_t g, uint8_t b);

// One piece of a band: a flat quad whose corners are relative to its object's position.
struct PiezaLineaVision {
    int32_t escenario = -1;
    float pos[3] = {};
    float esquinas[4][3] = {}; // upper start, upper end, lower end, lower start
    uint16_t color = 0;
    int32_t modo = 5;
    float huella[4][2] = {}; // the upper edge widened across, absolute
    float altura = 0;
};

// The graphic part a piece's scene object draws: its quad in its colour, added over what lies below.
class TramoLineaVision : public GEObjetoBanda {
public:
    static constexpr int32_t kModoDibujo = 5;

    // 1 when the quad cannot be held.
    int Init(const PiezaLineaVision& p);
};

// What the lines ask of the viewers.
class ServiciosLineasVision {
public:
    virtual ~ServiciosLineasVision() = default;
    // Whether the scenario's scene, or its second scene, is shown in some viewer.
    virtual bool IsEscenarioEnPantalla(int32_t escenario) = 0;
};

class ListaLineasVision {
public:
    ListaLineasVision() = default;
    ~ListaLineasVision() {
        FreeEntradas();
        QuitaObjetos();
    }
    ListaLineasVision(const ListaLineasVision&) = delete;
    ListaLineasVision& operator=(const ListaLineasVision&) = delete;

    int Load(const NodoMsb*) { return 0; }
    int Init();
    void Destroy();
    void FreeEntradas();
    // A persistent request joins the list (not while it is walked); any other draws once at once.
    void Add(Bicho* observador, Bicho* b, int32_t tipo, bool persistente);
    // Remove every entry of the watcher and the entity, or the watcher and the point.
    void Has(const Bicho* observador, const Bicho* b);
    void Remove(const Bicho* observador, const PuntoManejo* punto);
    // The world's tick: frees stale entries and draws the lines of the targets seen. The lines
    // of a pass begun this tick stay.
    void Update();
    // The enemy watchers' pass of this tick begins: last tick's lines go.
    void EmpiezaPase() {
        QuitaTramos();
        paseEmpezado = 1;
    }
    // Whether the scenario's scene, or its second scene, is shown in some viewer.
    bool IsEnPantalla(int32_t escenario) const;
    void Actualiza() { Update(); }
    // The count of entries, then each one's references and kind; 1 on failure.
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

    int CreaLinea(const EntradaLineaVision& e);
    void CreaLineaBicho(const Bicho* b, const OrigenVista& o, uint8_t r, uint8_t g, uint8_t bl);
    void CreaLineaPunto(const PuntoManejo* p, const OrigenVista& o, uint8_t r, uint8_t g, uint8_t bl);
    void CreaLineaPos(const float pos[3], const OrigenVista& o, uint8_t r, uint8_t g, uint8_t bl);

    int32_t GetNumEntradas() const { return int32_t(entradas.size()); }
    const EntradaLineaVision* GetEntrada(int32_t i) const { return entradas[size_t(i)].get(); }
    // The pieces built since the last tick began: each shows for one frame.
    const std::vector<PiezaLineaVision>& GetTramos() const { return tramos; }
    // The scene objects of those pieces, each in its scenario's scene (one for each piece whose
    // scenario has a scene).
    int32_t GetNumObjetos() const { return int32_t(objetos.size()); }
    const GEObjeto3D* GetObjeto(int32_t i) const { return objetos[size_t(i)].second; }
    // Null restores the default, the scenarios the viewers listed as shown this frame.
    void SetServicios(ServiciosLineasVision* s) { servicios = s; }

    uint8_t activa = 0;

private:
    bool IsViendo(const EntradaLineaVision& e) const;
    void CreaBanda(const float objetivo[3], const OrigenVista& o, float bajada, uint16_t color);
    void CreaTramo(const float origen[3], const float u[3], const float l[3], float t0, float t1,
                   const PoligonoSuelo* p, uint16_t color, int32_t escenario);
    void AddQuad(const float (&q)[4][3], uint16_t color, int32_t escenario);
    // A piece's object joins its scenario's scene.
    void CreaObjeto(const PiezaLineaVision& t);
    // The pieces and their objects go.
    void QuitaTramos();
    void QuitaObjetos();
    template <class F> void QuitaSi(F f);

    std::vector<std::unique_ptr<EntradaLineaVision>> entradas;
    std::vector<PiezaLineaVision> tramos;
    // {scenario, object} of each piece drawn.
    std::vector<std::pair<int32_t, GEObjeto3D*>> objetos;
    ServiciosLineasVision* servicios = nullptr;
    uint8_t recorriendo = 0;
    uint8_t paseEmpezado = 0;
};
