// The script executor of a player-side character: it owns the character's script instance and
// carries out the action statements the instance stops at, one at a time, through the unit's
// movement and animation services; the pole statements drive the character's own motor.
#pragma once

#include "Juego/Criaturas/InstanciaScript.h"

#include <cstdint>
#include <memory>

class Bicho;
class EntradaNombre;
class NodoMsb;
class PoligonoSuelo;
class Ruta;
class StreamGrabacion;

// What the executor asks of the unit that owns it. Orders answer 0 when taken.
class UnidadEjecutor {
public:
    // Movement states GetEstadoMovimiento answers.
    static constexpr int32_t kTerminado = 2;
    static constexpr int32_t kFallido = 4;

    virtual ~UnidadEjecutor() = default;
    virtual int IrAPos(const float p[3], PoligonoSuelo* poligono, bool corriendo, int32_t postura) = 0;
    virtual int IrAPosPredef(EntradaNombre* e, bool corriendo, int32_t postura) = 0;
    virtual int SetPatrullaDestinoYPausa(Ruta* r) = 0;
    virtual void CambiarPostura(int32_t postura) = 0;
    // At once, through the movement manager.
    virtual void PonPostura(int32_t postura) = 0;
    virtual int32_t GetPostura() const = 0;
    virtual int Girar(uint32_t angulo) = 0;
    virtual void StartAnim(int32_t id) = 0;
    virtual void StopMovimiento() = 0;
    virtual int32_t GetEstadoMovimiento() const = 0;
};

class EjecutorScript {
public:
    enum : int32_t {
        INACTIVO = 0,
        ESPERANDO = 1,
        YENDO_A_POS = 2,
        YENDO_A_POSPREDEF = 3,
        SIGUIENDO_RUTA = 4,
        CAMBIANDO_POSTURA = 5,
        GIRANDO = 6,
        ANIMANDO = 7,
        SUBIENDO_POSTE = 8,
        BAJANDO_POSTE = 9,
        YENDO_A_POSTE = 10,
        COGIENDO_POSTE = 11,
    };

    EjecutorScript();
    virtual ~EjecutorScript();
    // Frees, then creates and prepares the instance; 1 when it cannot.
    virtual int Init(NodoMsb* nodo);
    virtual void Libera();
    virtual void Update();
    virtual int SetBicho(Bicho* b);
    virtual void QuitaBicho();
    void SetUnidad(UnidadEjecutor* u) { unidad = u; }

    // Starts a launched script and takes its first action.
    void Start(PeticionScript& peticion);
    // Makes the executor idle.
    void Para();
    // 0, or 1 when the entry fails (the executor is then idle).
    int SetEstado(int32_t n);
    // Steps the instance to its next action and carries it out.
    void Avanza();
    // The instance (a presence word, then its saved form); the executor's own fields are not saved.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t iniciado = 0;
    Bicho* bicho = nullptr;
    UnidadEjecutor* unidad = nullptr;
    int32_t estado = INACTIVO;
    int32_t estadoSiguiente = INACTIVO;
    uint8_t correr = 0;
    int32_t estadoLogico = 0;
    float destino[3] = {};
    PoligonoSuelo* poligonoDestino = nullptr;
    EntradaNombre* posPredef = nullptr;
    uint32_t angulo = 0;
    // The status record the group's member list reads (entity event 93). Its first byte is the
    // unit's: set while the unit is in a state that lets a script drive it; the instance's copies
    // into the record keep it.
    ResultadoScript resultado;
    int32_t animacion = -1;
    uint8_t mantenerAnimacion = 0;
    int32_t ticksAnimacion = 0;
    uint8_t esperaInfinita = 0;
    int32_t ticksEspera = 0;
    Ruta* ruta = nullptr;
    std::unique_ptr<InstanciaScript> instancia;
    uint8_t hecho = 0;
    uint8_t controlableGuardado = 0;
    uint8_t fantasmaActivo = 0;
    uint16_t flagsFantasma = 0;
    // The pole ENGANCHA_POSTE named (not saved: a loaded climb that needs it again stops).
    Bicho* poste = nullptr;

private:
    // Ends the current statement at once: the next update steps on.
    void Hecho();
    // The instance's status into the record, the unit's byte kept.
    void TomaResultado();
    void Ejecuta(int32_t id);
    // Asks the character's motor for a pole step; 1 when it has no motor or refuses at once.
    int PideAlMotor(int32_t n);
};
