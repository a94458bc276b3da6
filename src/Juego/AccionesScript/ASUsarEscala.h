// The scripted steps that take a crowd person through the scenery: climbing a ladder or a wall
// (63-67), passing a transfer, crawling where it is low (43), and opening, unlocking or closing an
// interior door (218, 190).
#pragma once

#include "Juego/AccionesScript/AccionScript.h"

class ASUsarEscala : public AccionScriptEstado {
public:
    enum : int32_t { REPOSO = 0, ACERCANDO = 1, LEVANTANDO = 2, MONTANDO = 3, SUBIENDO = 4, PARANDO = 5 };
    int Init(NodoMsb* nodo) override;
    void UpdateActiva() override;
    bool ProcesaOrden(const Orden& o) override;
    // Codes other than 4 take a climbing owner off the ladder first.
    void Terminar(int32_t razon) override;
    bool IsInterrumpible() override { return estado != SUBIENDO; }
    int32_t GetTipo() override { return 2; }
    // The state is not saved: a loaded step is idle.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

    Bicho* escala = nullptr;
    Bicho* muro = nullptr;
    uint8_t desdeAbajo = 0;
    int32_t escenario = 0;
    uint32_t inclinacion = 0;
    uint32_t giro = 0;

protected:
    void LimpiaPropios() override;
    int SerializaPropios(int grabar, StreamGrabacion* s) override;
    // A wall, or a ladder whose usability bytes allow it.
    bool IsUsable() const;
    void Acerca(const Orden& o, bool esMuro);
    void Sube();
};

class ASUsarTransfer : public AccionScriptEstado {
public:
    enum : int32_t { REPOSO = 0, ACERCANDO = 1, AGACHADO = 2, LEVANTANDO = 3, PARANDO = 4 };
    int Init(NodoMsb* nodo) override;
    int SetBicho(Bicho* b) override;
    void UpdateActiva() override;
    bool ProcesaOrden(const Orden& o) override;
    void Terminar(int32_t razon) override;
    int32_t GetTipo() override { return 3; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

    Bicho* transfer = nullptr;

protected:
    void LimpiaPropios() override {
        estado = REPOSO;
        transfer = nullptr;
    }
    int SerializaPropios(int grabar, StreamGrabacion* s) override;
    // Blocked and no developer invulnerability.
    bool IsBloqueado() const;
    bool IsGatear() const;
};

class ASAbrirPuertaInterior : public AccionScriptEstado {
public:
    enum : int32_t { REPOSO = 0, ACERCANDO = 1, GIRANDO = 2 };
    int Init(NodoMsb* nodo) override;
    void UpdateActiva() override;
    bool ProcesaOrden(const Orden& o) override;
    void Terminar(int32_t razon) override;
    int32_t GetTipo() override { return 7; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

    Bicho* puerta = nullptr;
    uint8_t debeAbrir = 0;
    uint8_t cerrada = 0;
    uint8_t usaLlave = 0;

protected:
    void LimpiaPropios() override {
        estado = REPOSO;
        puerta = nullptr;
        debeAbrir = cerrada = usaLlave = 0;
    }
    int SerializaPropios(int grabar, StreamGrabacion* s) override;
    bool IsUsable();
    bool TieneLlave() const;
    // The owner's key follows it only while it goes to unlock a door.
    void MarcaLlave(bool sigue);
    void Actua();
};
