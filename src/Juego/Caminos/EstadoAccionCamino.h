// The move of a character hanging on a facade toward a point or an action on another (or the
// same) facade: the chain of facades from the facade search, the corner points, the follower that
// hands the motor one facade at a time, and the action at the end (over a fence, onto a cable,
// out over the top). The live states sit in a table of fixed capacity.
#pragma once

#include "Juego/Caminos/RutaFachada.h"

#include <cstdint>
#include <memory>

class Bicho;
class Cable;
class DescFachada;
class StreamGrabacion;

// Hands the motor the route's facades one order at a time.
class SeguidorFachada {
public:
    // Follower states, the motor's order states.
    enum : int32_t { INACTIVO = 0, EN_CURSO = 1, HECHO = 2, FALLIDO = 3 };

    // Clears and takes the owner; 1 without one.
    int32_t SetBicho(Bicho* b);
    void SetRuta(RutaFachada* r) {
        if (listo && r) ruta = r;
    }
    // From the first step; nothing while the owner's motor is switched off.
    void Inicia();
    // The next orders once the motor is through with the last one.
    void Actualiza();
    // Stops the motor when running; state 0.
    void Para();

    uint8_t listo = 0;
    int32_t estado = INACTIVO;
    uint8_t enMarcha = 0;
    uint8_t caminoNuevo = 0;
    Bicho* dueno = nullptr;
    RutaFachada* ruta = nullptr; // not owned
    float velocidad = 0;
    int32_t reservado = 0;
    int32_t paso = 0;
    uint8_t movimientoFinal = 0;

private:
    int32_t EstadoMotor() const;
    void DaOrden();
};

class EstadoAccionCamino {
public:
    // The capacity the mission gives the table.
    static constexpr int32_t kCapacidadMision = 10;
    // Exit actions at the end of a path.
    enum : int32_t { SALIDA_NINGUNA = 0, SALIDA_VALLA = 1, SALIDA_CABLE = 2, SALIDA_ARRIBA = 3 };

    static int32_t InitTabla(int32_t capacidad);
    static void LiberaTabla();
    // A new registered state; null without table or when it is full.
    static EstadoAccionCamino* Crea();
    // Unregisters, frees and clears the pointer; a state not in the table is left alone.
    static void Destruye(EstadoAccionCamino*& e);
    static int32_t GetNumVivos();
    static EstadoAccionCamino* GetVivo(int32_t indice);

    // The route and the follower; 0, or 1 out of memory.
    int32_t Init();
    int32_t SetBicho(Bicho* b);
    uint8_t ConsumeListo() {
        const uint8_t r = duenoPuesto;
        duenoPuesto = 0;
        return r;
    }
    // Toward the action at the point on the target facade (a fence, a cable or the way over the
    // top); the owner must hang on a facade. 0 when started.
    int32_t IniciaEnFachadaPunto(const float* elemento, DescFachada* destino, float velocidad);
    // Toward a plain point on the target facade; bit 0 of the flags keeps the point under what
    // stands on the top edge. A failure stops the follower and leaves state 3. 0 when started.
    int32_t IniciaEnFachada(const float* punto, DescFachada* destino, float velocidad, uint32_t flags);
    // The tick: 1 running, 2 arrived (and the exit action done), 3 failed.
    int32_t Actualiza();
    void Para();
    Bicho* GetBicho() const { return seguidor ? seguidor->dueno : nullptr; }
    // The whole saved form; on load the state comes back at its saved slot of the table, trading
    // places with a state not loaded yet. A bad record, a slot outside the table or one another
    // loaded state came back to frees the parts and clears ready (1).
    int32_t Serializa(int grabar, StreamGrabacion* s);
    void LiberaPartes();
    void Limpia();

    uint8_t listo = 0;
    uint8_t duenoPuesto = 0;
    int32_t estado = 0;
    std::unique_ptr<RutaFachada> ruta;
    std::unique_ptr<SeguidorFachada> seguidor;
    uint8_t registrado = 0;
    int32_t indiceTabla = -1;
    // The slot a load put it back at, -1 when it was not loaded (not saved).
    int32_t indiceCargado = -1;
    uint8_t iniciado = 0;
    uint8_t salidaEnCurso = 0;
    int32_t tipoSalida = SALIDA_NINGUNA;
    Bicho* vallaSalida = nullptr;
    Cable* cableSalida = nullptr;

private:
    // A transition under way ends at once.
    void CompletaTransicion() const;
    int32_t Arranca(float velocidad);
};
