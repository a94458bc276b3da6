// A bird: flies its mission route in straight lines at a height of its own, lands on the points
// that carry a perch time and turns its head there (a sparrow hops), and is scared off by loud
// noises of other entities: it turns back along its route, or heads for the route's start by the
// shorter way and changes to its second route. A mission event named in its description takes it
// out of the world; impacts do not touch it.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <cstdint>
#include <vector>

class PoligonoSuelo;
class Ruta;

// A point of a bird's route: place, floor polygon, perch time in ticks (0 flies on) and the
// mission event fired on reaching it (0 none).
struct PuntoPajaro {
    float x = 0, y = 0, z = 0;
    PoligonoSuelo* poligono = nullptr;
    int32_t ticksPosado = 0;
    int32_t evento = 0;
};

struct RutaPajaro {
    int32_t numPuntos = 0;
    int32_t actual = 0;
    int32_t anterior = 0;
    int32_t siguiente = 0;
    uint8_t adelante = 1;
    std::vector<PuntoPajaro> puntos;
};

// Avoidance probes: {height factor, cos, sin}.
struct SondeoPajaro {
    float altura, coseno, seno;
};
inline constexpr SondeoPajaro SondeosPajaro[] = {{0.3f, 1.0f, 0.0f}};

class ComporPajaro : public Compor {
public:
    enum : int32_t {
        EPJ_INICIO = 0,
        EPJ_POSADO = 1,
        EPJ_VOLANDO = 2,
        EPJ_POSANDOSE = 6,
    };
    enum : int32_t { LORO_VERDE = 0, LORO_PLATANO = 1, BUITRE = 2, GORRION = 3 };
    static constexpr int32_t kMensajeEvento = 50;
    static constexpr int32_t kEsperaSusto = 100;
    static constexpr int32_t kPrimerGiro = 40;
    static constexpr int32_t kPasoGiro = 35;
    // A saved route holds at most this many points (a route's own step limit).
    static constexpr int32_t kMaxPuntos = 4096;

    ComporPajaro() = default;
    ~ComporPajaro() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The route's points in one pass over its steps: a point step gives a point, a wait step sets
    // the perch time and a trigger step the event of the last point given.
    static void CargaRuta(RutaPajaro& r, const Ruta& ruta);
    static void AvanzaIndice(RutaPajaro& r);
    void SiguientePunto();
    void RumboADestino();
    void VelocidadHacia(float velocidad);
    bool Sondea(const SondeoPajaro& fila);
    void Sondeos();
    void ColocaEntidad(PuntoPajaro& p);
    bool Percibe();
    void Vuela();
    void Posado();
    void Empieza();
    void EligeAnimacion(int32_t e, int32_t anterior);

    int32_t GetEstado() const { return estado; }
    RutaPajaro& Actual() { return rutas[rutaActual & 1]; }

    int32_t estado = EPJ_INICIO;
    int32_t estadoAnterior = 0;
    float velocidad = 1.0f;
    float velocidadHuyendo = 1.0f;
    int32_t ticksPosado = 0;
    char nombreRuta[32] = {};
    char nombreRuta2[32] = {};
    float distanciaAmenaza = 0;
    int32_t numRutas = 0;
    uint8_t cambiarRuta = 0;
    uint8_t enOtraRuta = 0;
    int32_t rutaActual = 0;
    int32_t ticksAnimacion = 0;
    int32_t numSondeos = 0;
    int32_t claseDistancia = 2;
    float ultimaDistancia = 0;
    uint8_t saltando = 0;
    int32_t esperaSusto = 0;
    int32_t proximoGiro = kPrimerGiro;
    int32_t cuentaGiro = 0;
    uint8_t despegando = 1;
    RutaPajaro rutas[2];
    int32_t tipoPajaro = LORO_VERDE;
    float volumenNormal = 0.75f;
    float volumenAsustado = 0.98f;
    int32_t sonidoNormal = 0, sonidoAsustado = 0, sonidoMuriendo = 0;
    int32_t cuentaSonido = 0, cuentaSonido2 = 0;
    uint8_t asustado = 0, asustadoAntes = 0;
    PuntoPajaro posicion, posicionAnterior, destino, destinoCopia;
    float direccion[3] = {}, direccionAnterior[3] = {};
    float velocidadVector[3] = {0.5f, 0.5f, 0.5f};
    uint32_t rumbo = 0, rumboAnterior = 0, rumboDestino = 0;
    Bicho* amenaza = nullptr;
    Bicho* amenazaAnterior = nullptr;
    int32_t eventoDestruccion = 0;

private:
    void Limpia();
    void LiberaRutas();
    void PonEstado(int32_t e);
    void ColocaSombra();
    void VelocidadHuida();
};
