// Getting past a lock without its key: picking a door's, an interior door's or a box's lock
// (orders 188, 189), kicking or charging a key-locked door (288) and cracking a safe (134). Each
// hands the lock's behaviour its event; the behaviour does the opening.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class AUForzarCerradura : public AccionUsuario {
public:
    // estado: idle, walking to the lock, halted, turning to it, working it.
    enum : int32_t { REPOSO = 0, ANDANDO = 1, PARANDO = 2, GIRANDO = 3, FORZANDO = 4 };

    ~AUForzarCerradura() override {
        if (cargada) Limpia();
    }
    void Release() override {
        ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 49; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the forced and lockpick bytes, the target by name. A target that
    // names nothing or a state outside 0-4 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The character holds a lockpick or a key and the target is a key-locked forcible door, a shut
    // box or a blocked or barred interior door.
    bool PuedeForzar(const Bicho* objetivo) const;

    int32_t estado = REPOSO;
    uint8_t forzada = 0;
    uint8_t ganzua = 0;
    Bicho* objetivo = nullptr;

private:
    void Limpia();
    void Empieza(const Orden& o);
    // The work cut short: the door or box gets its event at once (an interior door nothing).
    void CompletaInterrumpida();
};

class AUDerribarPuerta : public AccionUsuario {
public:
    // estado: idle, walking to the door, kicking it, charging it, done.
    enum : int32_t { REPOSO = 0, ANDANDO = 1, PATEANDO = 2, CARGANDO = 3, HECHA = 5 };

    ~AUDerribarPuerta() override {
        if (cargada) Limpia();
    }
    void Release() override {
        ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado != ANDANDO && estado != CARGANDO; }
    int32_t GetCodigo() override { return 84; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the door by name, the in-use and view bytes. A door that names
    // nothing or a state outside 0-5 (or 4) fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The door is key-locked and not knocked down.
    static bool PuedeDerribar(const Bicho* puerta);

    int32_t estado = REPOSO;
    Bicho* puerta = nullptr;
    uint8_t enUso = 0;
    uint8_t vistaHecha = 0;

private:
    void Limpia();
    void Empieza(const Orden& o);
};

class AUAbrirCajaFuerte : public AccionUsuario {
public:
    // estado: idle, walking to the safe, turning to it, working it, opened, halted.
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 2, TRABAJANDO = 3, ABIERTA = 4, PARANDO = 5 };

    ~AUAbrirCajaFuerte() override {
        if (cargada) Limpia();
    }
    void Release() override {
        ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 31; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the safe by name, the work counter and the opened byte. A safe that
    // names nothing, a state outside 0-5 or a negative counter fails the load (1) and releases it.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The safe is given and shut and the character holds a lockpick.
    bool PuedeAbrir() const;

    int32_t estado = REPOSO;
    Bicho* cajaFuerte = nullptr;
    int32_t contador = 0;
    uint8_t abierta = 0;

private:
    void Limpia();
    void Empieza(const Orden& o);
    void EmpiezaTrabajo();
    void Abre();
};
