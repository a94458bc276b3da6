// Opening doors the ordinary way: an interior door opened or closed by hand (order 218), unlocked
// on the way when the character carries a key, and a padlocked door opened with a key and crossed
// (order 190). The key is never used up.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class DatosPuertaSector;

// Walks to the better of an interior door's two standing points (nearest first); the walking
// order's answer, 1 when the door has no interior-door behaviour.
int IrAPuertaSector(ComporUsuario* compor, Bicho* bicho, Bicho* puerta, bool corriendo);
// Turns the character toward the entity's position.
void GiraHaciaBicho(ComporUsuario* compor, const Bicho* bicho, const Bicho* objetivo);

class AUAbrirPuertaInterior : public AccionUsuario {
public:
    // estado: idle, walking to the door, turning to it.
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 2 };

    ~AUAbrirPuertaInterior() override {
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
    int32_t GetCodigo() override { return 58; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the door by name, the open and key bytes. A door that names
    // nothing or a state outside 0-2 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // Whether the order may still be carried out: closing an open door, opening a closed one, a
    // key-locked one only with a key or a developer switch.
    bool PuedeAbrir() const;

    int32_t estado = REPOSO;
    Bicho* puerta = nullptr;
    uint8_t abrir = 0;
    uint8_t conLlave = 0;

private:
    void Limpia();
    void Empieza(const Orden& o);
    // A key-locked door opened with the key rather than by a developer switch.
    bool UsaLlave() const;
};

class AUAbrirPuertaConLlave : public AccionUsuario {
public:
    // estado: idle, walking to the door, halted, turning, at the lock.
    enum : int32_t { REPOSO = 0, ANDANDO = 1, PARANDO = 2, GIRANDO = 3, EN_CANDADO = 4 };

    ~AUAbrirPuertaConLlave() override {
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
    int32_t GetCodigo() override { return 99; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the opened byte, the door by name; a door that names nothing or a
    // state outside 0-4 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The door is given and padlocked and the character holds a key.
    bool PuedeAbrir(const Bicho* p) const;

    int32_t estado = REPOSO;
    uint8_t abierta = 0;
    Bicho* puerta = nullptr;

private:
    void Limpia();
    void Empieza(const Orden& o);
    // Unlocks the padlock and puts the character on the door's far side.
    void Desbloquea();
    void PasaAlOtroLado();
};
