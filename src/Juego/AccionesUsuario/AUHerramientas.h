// The tool actions: cutting a fence or the helm with the wire cutters (order 158), welding a door
// or burning a soldier with the blowtorch (159, 283) and repairing (104). Each walks to its target,
// faces it and works on it; a stop or new order during the work completes it.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AUUsarTenazas : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 2, CORTANDO = 3, PARANDO = 4 };
    static constexpr int32_t kOrdenCortar = 158;
    // To the target when the cutting starts and when the cut is made (with the unit).
    static constexpr int32_t kEventoEmpiezaCorte = 157;
    static constexpr int32_t kEventoCorte = 46;
    // The entity type of the sabotageable helm; the impact kind of an electrified fence's shock.
    static constexpr uint32_t kTipoTimon = 129;
    static constexpr int32_t kImpactoDescarga = 22;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    // The fence's shock (message 5 of impact kind 22) ends the action as a fatal hit; message 5 is
    // always taken.
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 39; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, target by name and the cut byte; a missing target or a bad
    // state or byte fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t GetAnim() const;

    int32_t estado = REPOSO;
    uint8_t cortado = 0;

private:
    void Limpia() override;
    void Empieza(const Orden& o);
    void Corta();
    // The cutting animation and event 157 to the target.
    void AvisaYAnimaCorte();
    bool EsTimon() const;
};

class AUUsarSoplete : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 3, TRABAJANDO = 4, PARANDO = 5 };
    static constexpr int32_t kOrdenUsar = 159;
    static constexpr int32_t kOrdenDisparar = 283;
    // To a worked door or window: welded flag off, then padlock off.
    static constexpr int32_t kEventoSoldar = 78;
    static constexpr int32_t kEventoCandado = 220;
    // The impact kind of the blowtorch's flame.
    static constexpr int32_t kImpactoSoplete = 13;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 40; }
    // Word 11 bit 0x200000 and word 45 its charges while the unit holds a blowtorch.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, target by name, the fire and done bytes.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t GetAnim() const;

    int32_t estado = REPOSO;
    uint8_t hecho = 0;
    uint8_t dispara = 0;

private:
    void Limpia() override;
    void Empieza(const Orden& o, bool fuego);
    // The target is still a welded door or a living soldier.
    bool ObjetivoValido() const;
    // The shot or the weld, and one charge of the blowtorch.
    void Efecto();
};

class AUReparar : public AccionCuerpoACuerpo {
public:
    enum : int32_t { ANDANDO = 0, LEVANTANDOSE = 1, PARANDO = 2, REPOSO = 3 };
    static constexpr int32_t kOrdenReparar = 104;
    static constexpr float kVolumenReparar = 0.75f;

    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    // Takes every order: only 21 stops the repair and 104 redirects it.
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 25; }
    // The base fields, then state and target by name.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;

private:
    void Limpia() override;
    void Repara();
};
