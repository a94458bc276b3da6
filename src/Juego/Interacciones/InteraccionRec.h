// The interaction tester: one row of the compiled-in interaction table, filled per call with the
// actor and the target, the gates that decide whether the shot or throw is possible now, and the
// launch that carries it out. Every call works on a private copy of its row.
#pragma once

#include "Juego/Interacciones/RelacionesBichos.h"
#include "utils/ClaveCuatro.h"

#include <cstdint>

class BalaExplosiva;
class Bicho;
class Dummy;
class PoligonoSuelo;

constexpr int32_t kNumInteracciones = 83;
constexpr int32_t kNumTiposArma = 17;
constexpr int32_t kNumColumnasComando = 9;
constexpr int32_t kNumDificultadesAlcance = 3;

// Option bits of the caller.
constexpr int32_t OPCION_INTERACCION_COMPRUEBA = 0x1;     // the start form runs the gates first
constexpr int32_t OPCION_INTERACCION_SIN_DISTANCIA = 0x2; // skip the distance gate

// Line kinds.
constexpr int32_t LINEA_VISION = 1;
constexpr int32_t LINEA_SUELO = 2;

// Four characters as one code, the first in the high byte.
constexpr int32_t CodigoInteraccion(const char (&c)[5]) { return ClaveCuatro(c); }

struct InteraccionRec {
    int32_t numero = 0;
    int32_t tipoArma = 0;
    int32_t tipoImpacto = 0;
    uint8_t sustituyeCantidad = 0;
    int32_t cantidad = -1;
    uint8_t distanciaTest = 0;
    uint8_t distanciaStart = 0;
    uint8_t testLinea = 0;
    uint8_t elevaObjetivo = 0;
    float alturaElevacion = 0;
    uint8_t campoVentana = 0;
    uint8_t alcanceAltura = 0;
    int32_t tipoLinea = 0;
    float pendienteAlcance = 0;
    float anchoCampoVentana = 0;
    float distanciaMinima = 0;
    int32_t sonidoDisparo = 0;
    int32_t ruidoDisparo = 0;
    Bicho* actor = nullptr;
    float posActor[3] = {};
    float posActor2[3] = {};
    PoligonoSuelo* poligonoActor = nullptr;
    PoligonoSuelo* poligonoActor2 = nullptr;
    Bicho* ventanaActor = nullptr;
    uint8_t suenaDisparo = 0;
    uint8_t haceRuidoDisparo = 0;
    int32_t sonidoImpacto = 0;
    int32_t ruidoImpacto = 0;
    Bicho* bichoObjetivo = nullptr;
    float posObjetivo[3] = {};
    float posObjetivo2[3] = {};
    PoligonoSuelo* poligonoObjetivo = nullptr;
    PoligonoSuelo* poligonoObjetivo2 = nullptr;
    uint8_t suenaImpacto = 0;
    uint8_t haceRuidoImpacto = 0;
    uint8_t fogueo = 0;
    uint8_t proyectil = 0;
    uint8_t desdeVentana = 0;
    uint8_t dosPuntos = 0;
    uint8_t modoProyectil = 0;
    uint8_t explosion = 0;
    uint8_t efectoExplosion = 0;
    int32_t tipoExplosion = 0;
    int32_t tipoEfecto = 0;
    uint8_t sinPruebas = 0;
    int32_t reservado = 0;
    int32_t categoriaSonido = 1;
    uint8_t tomaOcupante = 0;
    uint8_t avance = 0;
    float distanciaAvance = 0;
    uint8_t testZona = 0;
    uint8_t sinControles = 0;
    uint8_t formaTest = 0;
    int32_t opciones = 0;

    // The fill steps of the target kinds; each leaves the record empty of actor when refused.
    void SetBichos(Bicho* a, Bicho* b);
    void SetBichoB(Bicho* a, Bicho* b);
    void SetBichoContenido(Bicho* a, Dummy* d);
    void SetBichoD(Bicho* a, Dummy* d);
    void SetPos(Bicho* a, const float p[3], int32_t escenario);
    void SetPosB(Bicho* a, const float p[3]);
    // The gates.
    bool TestDistancia(int32_t columna, float multiplicador) const;
    bool TestDistancia2(int32_t columna) const;
    bool TestLinea() const;
    bool TestOrientacion() const;
    // The launch: ground effects, direct hit or projectile, sounds and noises.
    void Lanza() const;
};

// What the launch hands to the rest of the world. The default sends the impact as event 5,
// plays and raises through the world's sound and noise services, and hands explosions, their
// effects and projectiles to the world.
class ServiciosInteraccion {
public:
    virtual ~ServiciosInteraccion() = default;
    virtual void AddExplosion(const float p[3], PoligonoSuelo* pol, int32_t tipo, Bicho* actor);
    virtual int32_t TestPuntoEnVehiculo(const float p[3], PoligonoSuelo* pol);
    virtual void CreaEfectoExplosion(const float p[3], PoligonoSuelo* pol, int32_t tipo, int32_t enVehiculo);
    virtual void Impacta(Bicho* objetivo, const MensajeImpacto& m);
    virtual BalaExplosiva* CreaBala(const Bicho* actor);
    // True when the world took the projectile over.
    virtual bool AddProyectil(BalaExplosiva* b);
    virtual void PlaySonido(int32_t clave, const float p[3], int32_t escenario, int32_t categoria, float volumen);
    virtual void AddRuido(int32_t clave, const float p[3], PoligonoSuelo* pol, Bicho* fuente);
};
// Null restores the default.
void SetServiciosInteraccion(ServiciosInteraccion* s);

// The row table and its names.
extern const InteraccionRec TablaInteracciones[kNumInteracciones];
const char* GetNombreInteraccion(int32_t numero);
// Ranges: weapon kind x 27 + column x 3 + difficulty.
extern const float (&TablaAlcances)[kNumTiposArma * kNumColumnasComando * kNumDificultadesAlcance];
float GetAlcance(int32_t tipoArma, int32_t columna, int32_t dificultad);
// The range column of an allied index; 0 when absent.
int32_t GetColumnaComando(int32_t indiceComando);

// The projectile of the actor's initial side; null for a null actor or another side.
BalaExplosiva* CreaBalaExplosiva(const Bicho* actor);
// Free floor segment between two points, with the throw-over rule for low obstacles.
bool TestSegmentoLibre(const float a[3], const float b[3], PoligonoSuelo* pa, PoligonoSuelo* pb);

// The testers. A null argument, a row outside the table or a column outside 0..8 answers false
// (tests) or does nothing (starts).
bool TestInteraccion(int32_t n, Bicho* actor, Bicho* objetivo, int32_t columna, int32_t opciones, float mult);
bool TestInteraccionB(int32_t n, Bicho* actor, Bicho* objetivo, int32_t columna, int32_t opciones, float mult);
bool TestInteraccionC(int32_t n, Bicho* actor, Dummy* objetivo, int32_t columna, int32_t opciones, float mult);
bool TestInteraccionD(int32_t n, Bicho* actor, Dummy* objetivo, int32_t columna, int32_t opciones, float mult);
bool TestInteraccionPos(int32_t n, Bicho* actor, const float p[3], int32_t escenario, int32_t columna, int32_t opciones,
                        float mult);
bool TestInteraccionPosB(int32_t n, Bicho* actor, const float p[3], int32_t escenario, int32_t columna,
                         int32_t opciones, float mult);
bool TestInteraccionObjetivo(int32_t n, const Bicho* actor, const void* objetivo, int32_t columna, int32_t opciones,
                             float mult);
bool TestInteraccionPuntoEnSector(int32_t n, const Bicho* actor, const float p[3], int32_t escenario, int32_t columna,
                                  int32_t opciones, float mult);
uint8_t StartInteraccion(int32_t n, Bicho* actor, Bicho* objetivo, int32_t columna, int32_t opciones, float mult);
uint8_t StartInteraccionB(int32_t n, Bicho* actor, Bicho* objetivo, int32_t columna, int32_t opciones, float mult);
uint8_t StartInteraccionC(int32_t n, Bicho* actor, Dummy* objetivo, int32_t columna, int32_t opciones, float mult);
uint8_t StartInteraccionD(int32_t n, Bicho* actor, Dummy* objetivo, int32_t columna, int32_t opciones, float mult);
uint8_t StartInteraccionPos(int32_t n, Bicho* actor, const float p[3], int32_t escenario, int32_t columna,
                            int32_t opciones, float mult);
uint8_t StartInteraccionPosB(int32_t n, Bicho* actor, const float p[3], int32_t escenario, int32_t columna,
                             int32_t opciones, float mult);
uint8_t StartInteraccionZona(int32_t n, const float p[3], int32_t escenario, int32_t columna, int32_t opciones,
                             float mult);
