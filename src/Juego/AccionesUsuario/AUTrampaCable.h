// Tripwire traps: stretching the cable trap from the backpack between two points (orders 254-256)
// and putting an explosive from the backpack down at a laid tripwire (order 257).
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Comportamientos/DatosTrampaCable.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AUTenderTrampaCable : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, EN_PRIMER_PUNTO = 2, TENDIENDO = 3, PARANDO = 4 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_PRIMER_PUNTO = 254, V_SEGUNDO_PUNTO = 255, V_RECOGE_CABLE = 256 };
    static constexpr int32_t kMensajeFinTendido = 269;
    static constexpr int32_t kEventoTendiendo = 267;
    static constexpr int32_t kEventoTendido = 268;
    static constexpr int32_t kEventoNoRecogido = 38;
    // The height above each end at which the stretched cable runs.
    static constexpr float kAlturaCable = 15.0f;

    ~AUTenderTrampaCable() override {
        if (cargada) Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Keeps the cable: a later first point needs the unit to hold it again.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 76; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the two bytes, both points and the cable. A state or byte out of
    // range, a bad point or cable or a cut block fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    uint8_t enPrimerPunto = 0;
    uint8_t segundoPendiente = 0;
    PosMundo primerPunto;
    PosMundo segundoPunto;
    Bicho* cable = nullptr;

private:
    void Limpia();
    void PrimerPunto(const Orden& o);
    void SegundoPunto(const Orden& o);
    void Recoge();
    // The cable left at the first point, the motor walking the unit on to the second.
    void EmpiezaTendido();
    // Back into the backpack when it fits; otherwise the cable hears event 38 and stays.
    void RecuperaCable();
    void TerminaTendido();
};

class AUAsociarBombaATrampa : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 2, SOLTANDO = 3, PARANDO = 4 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_ASOCIA_BOMBA = 257 };
    static constexpr int32_t kMensajeTrampaOcupada = 195;
    static constexpr int32_t kEventoAsociada = 187;
    static constexpr int32_t kEventoAsociando = 193;
    static constexpr int32_t kEventoFinAsociar = 194;
    static constexpr int32_t kEventoMinaPuesta = 124;

    AUAsociarBombaATrampa() = default;
    ~AUAsociarBombaATrampa() override;
    void Release() override;
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // An end during the put-down animation attaches the explosive at once.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 77; }
    // The base fields, estado, the explosive and the trap, hecho. A state or byte out of range, a
    // reference that finds nothing or a cut block fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The explosive and the trap are set, the trap is free or being armed by this unit, and the
    // unit holds a visible item of the explosive's kind.
    bool TestTrampa() const;
    // The explosive (one of its stack) put down at the unit's feet and the trap told.
    void Asociar();

    Bicho* GetExplosivo() const { return static_cast<Bicho*>(explosivo.objetivo); }
    Bicho* GetTrampa() const { return static_cast<Bicho*>(trampa.objetivo); }

    int32_t estado = REPOSO;
    RefSegura explosivo;
    RefSegura trampa;
    uint8_t hecho = 0;

private:
    void Limpia();
    bool TestTrampa(const Bicho* e, const Bicho* t) const;
    void Empieza(const Orden& o);
    static void Enlaza(RefSegura& ref, Bicho* b);
};
